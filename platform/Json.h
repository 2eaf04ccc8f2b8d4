#pragma once
// JSON values of the console and of saved records keep their members in declaration order.
// Only the forward declaration: a .cpp that builds or reads values includes <nlohmann/json.hpp>.

#include <nlohmann/json_fwd.hpp>

using Json = nlohmann::ordered_json;
