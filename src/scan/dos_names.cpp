#include "scan/dos_names.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "scan/dos_text.h"

namespace catprint::scan {
namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;

// Converts part into out, at most max characters; false when anything but letter case was lost.
bool ConvertPart(std::string_view part, std::size_t max, std::string& out) {
  bool exact = true;
  for (std::size_t pos = 0, length = 1; pos < part.size(); pos += length) {
    const int code = NextCp437(part, pos, length);
    const std::uint8_t upper = code == kNoCode ? 0 : UpperCp437(static_cast<std::uint8_t>(code));
    const bool allowed = code != kNoCode && AllowedInName(upper);
    exact = exact && allowed;
    if (out.size() == max) return false;
    out += allowed ? static_cast<char>(upper) : '_';
  }
  return exact;
}

std::string Joined(std::string_view base, std::string_view extension) {
  std::string name(base);
  if (!extension.empty()) name.append(".").append(extension);
  return name;
}

}  // namespace

bool AllowedInName(std::uint8_t code) {
  if (code >= 128) return true;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return true;
  static constexpr std::string_view kMarks = "!#$%&'()-@^_`{}~";
  return kMarks.find(static_cast<char>(code)) != std::string_view::npos;
}

DosNameForm DosNameFormOf(std::string_view linux_name) {
  DosNameForm form;
  const std::size_t start = linux_name.find_first_not_of('.');
  if (start == std::string_view::npos) return form;  // dots only: nothing is left
  const std::string_view rest = linux_name.substr(start);
  const std::size_t dot = rest.rfind('.');
  form.exact = start == 0;
  if (dot == std::string_view::npos) {
    form.exact = ConvertPart(rest, kBaseLength, form.base) && form.exact;
    return form;
  }
  form.exact = ConvertPart(rest.substr(0, dot), kBaseLength, form.base) && form.exact;
  form.exact = ConvertPart(rest.substr(dot + 1), kExtensionLength, form.extension) && form.exact;
  // "NAME." is no 8.3 name of its own: it would read as "NAME".
  if (form.extension.empty()) form.exact = false;
  return form;
}

std::vector<std::string> ShortNames(const std::vector<std::string_view>& linux_names) {
  std::vector<std::string> names(linux_names.size());
  std::vector<DosNameForm> forms;
  forms.reserve(linux_names.size());
  std::unordered_set<std::string> taken;
  for (std::size_t i = 0; i < linux_names.size(); ++i) {
    forms.push_back(DosNameFormOf(linux_names[i]));
    const DosNameForm& form = forms.back();
    if (!form.exact) continue;
    std::string name = Joined(form.base, form.extension);
    if (taken.insert(name).second) names[i] = std::move(name);
  }
  // The next number to try for each base and extension, so a folder of many similar long names
  // does not try every number again for each of them.
  std::unordered_map<std::string, unsigned> next_number;
  for (std::size_t i = 0; i < linux_names.size(); ++i) {
    if (!names[i].empty()) continue;
    const DosNameForm& form = forms[i];
    unsigned& number = next_number.try_emplace(Joined(form.base, form.extension), 1).first->second;
    for (;; ++number) {
      const std::string tail = "~" + std::to_string(number);
      const std::size_t keep = kBaseLength > tail.size() ? kBaseLength - tail.size() : 0;
      std::string name = Joined(form.base.substr(0, keep) + tail, form.extension);
      if (taken.insert(name).second) {
        names[i] = std::move(name);
        break;
      }
    }
  }
  return names;
}

}  // namespace catprint::scan
