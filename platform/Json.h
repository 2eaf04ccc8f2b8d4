#pragma once
// JSON values of the console and of saved records keep their members in declaration order.

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
