#pragma once
// The program's web site and every address below it. The program, the default category list
// and the site the build makes all take their addresses from here, so they cannot disagree.
// Pure functions: safe on any thread.
#include <optional>
#include <string>
#include <string_view>

namespace zelvor::core {

// What follows "http://" or "https://" (in any case) at the start of an address: its host and
// the rest; nothing for any other scheme.
std::optional<std::string_view> AfterWebScheme(std::string_view address);

// What is wrong with a site address for serving the program's files, as a sentence, or
// nothing when it can serve: an http:// or https:// address with a host and at most a path,
// with no query, no fragment, no blank or control character. A trailing "/" is fine.
std::optional<std::string> SiteAddressProblem(std::string_view site);

// The site address without its trailing "/" characters, the form every address below is
// built from.
std::string SiteBase(std::string_view site);

// A default category's address: the site, "/im/", the folder and "/".
std::string CategoryAddress(std::string_view site, std::string_view folder);
// Where the shipped smileys are published, as the About page names it: the site and "/im/".
std::string SmileySourceAddress(std::string_view site);
// The update descriptor: the site and "/update/update.txt".
std::string UpdateDescriptorAddress(std::string_view site);
// The page the update question's Yes opens: the site and "/download/".
std::string DownloadPageAddress(std::string_view site);

}  // namespace zelvor::core
