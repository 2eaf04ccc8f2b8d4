/*
 * Sends one POST on the calling thread and returns its outcome as an HttpResult. The URL check,
 * the library load and the handle creation each return early with an error text, so a transfer
 * starts only when all three succeeded. The handle and the header list live in smart pointers,
 * which release them on every path out.
 */
#include "platform/HttpPost.h"

#include <curl/curl.h>

#include <memory>

#include "platform/CurlLibrary.h"
#include "platform/CurlTransfer.h"

HttpResult HttpPost::Send(const std::string& url, const std::string& body, const std::string& contentType,
                          const HttpPostOptions& options) {
  HttpResult result;
  if (!HttpClient::IsAllowedUrl(url)) {
    result.error = "refused URL '" + url + "': only http:// and https:// addresses are posted to";
    return result;
  }
  const CurlLibrary* lib = CurlLibrary::Get();
  if (!lib) {
    result.error = CurlLibrary::Problem();
    return result;
  }
  std::unique_ptr<CURL, void (*)(CURL*)> curl(lib->easy_init(), lib->easy_cleanup);
  if (!curl) {
    result.error = "libcurl could not create a transfer";
    return result;
  }
  std::string header = "Content-Type: " + contentType;
  // libcurl keeps only a pointer to this list, so it has to live until Perform returns.
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(lib->slist_append(nullptr, header.c_str()),
                                                              lib->slist_free_all);
  CURL* c = curl.get();
  lib->easy_setopt(c, CURLOPT_URL, url.c_str());
  lib->easy_setopt(c, CURLOPT_POST, 1L);
  // libcurl does not copy the body either; the caller's string outlasts the blocking call. The
  // explicit size below lets the body contain zero bytes.
  lib->easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  lib->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  lib->easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  lib->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  CurlTransferOptions transfer;
  transfer.timeoutSeconds = options.timeoutSeconds;
  transfer.maxBodyBytes = options.maxReplyBytes;
  transfer.oversized = OversizedReply::Truncate;  // only the status matters to the sender
  transfer.cancel = options.cancel;
  return CurlTransfer::Perform(c, transfer);
}
