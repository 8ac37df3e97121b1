#pragma once
// Fonts and icons held in memory by file name, for the tests; it records what it was asked for.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "view/resources.h"

namespace tessarel::view::testing {

class MapResources : public Resources {
 public:
  using Files = std::map<std::string, std::string>;
  MapResources(Files fonts, Files icons) : fonts_(std::move(fonts)), icons_(std::move(icons)) {}
  std::optional<std::string> font_file(std::string_view name, std::string& where) override {
    return find(fonts_, name, where);
  }
  std::optional<std::string> icon_file(std::string_view name, std::string& where) override {
    return find(icons_, name, where);
  }
  std::vector<std::string> asked;

 private:
  std::optional<std::string> find(const Files& files, std::string_view name, std::string& where) {
    asked.emplace_back(name);
    const auto it = files.find(std::string(name));
    if (it == files.end()) {
      where = "not here";
      return std::nullopt;
    }
    return it->second;
  }
  Files fonts_;
  Files icons_;
};

}  // namespace tessarel::view::testing
