#include "platform/HttpPost.h"

#include <curl/curl.h>

#include <memory>

#include "platform/CurlTransfer.h"

HttpResult HttpPost::Send(const std::string& url, const std::string& body, const std::string& contentType,
                          const HttpPostOptions& options) {
  HttpResult result;
  if (!HttpClient::IsAllowedUrl(url)) {
    result.error = "refused URL '" + url + "': only http:// and https:// addresses are posted to";
    return result;
  }
  if (!CurlTransfer::GlobalInit()) {
    result.error = "libcurl failed to initialise";
    return result;
  }
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    result.error = "libcurl could not create a transfer";
    return result;
  }
  std::string header = "Content-Type: " + contentType;
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(curl_slist_append(nullptr, header.c_str()),
                                                              curl_slist_free_all);
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  CurlTransferOptions transfer;
  transfer.timeoutSeconds = options.timeoutSeconds;
  transfer.maxBodyBytes = options.maxReplyBytes;
  transfer.oversized = OversizedReply::Truncate;  // only the status matters to the sender
  transfer.cancel = options.cancel;
  return CurlTransfer::Perform(c, transfer);
}
