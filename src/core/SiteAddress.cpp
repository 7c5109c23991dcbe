/*
 * Checks a site address and builds the addresses below it by joining text. The builders do not run
 * the check themselves, so SiteAddressProblem has to be asked separately. Each builder goes
 * through SiteBase, so a site gives the same addresses with or without trailing slashes.
 */
#include "core/SiteAddress.h"

#include <cstddef>

namespace zelvor::core {

namespace {

// Only the letters A to Z of `text` are folded, so `prefix` has to be in lower case already.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string_view> AfterWebScheme(std::string_view address) {
    // 7 and 8 are the lengths of the two prefixes. The result is a view into `address` and is
    // valid only as long as that text.
    if (StartsWithNoCase(address, "http://")) return address.substr(7);
    if (StartsWithNoCase(address, "https://")) return address.substr(8);
    return std::nullopt;
}

std::optional<std::string> SiteAddressProblem(std::string_view site) {
    const std::string quoted = "\"" + std::string(site) + "\"";
    const std::optional<std::string_view> rest = AfterWebScheme(site);
    if (!rest) return "The site address " + quoted + " does not start with http:// or https://.";
    for (const char c : site) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would pass
        // for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return "The site address " + quoted +
                   " holds a blank or a control character; write a blank as %20.";
        }
    }
    if (site.find('?') != std::string_view::npos) {
        return "The site address " + quoted +
               " holds a query (\"?\"): the program adds paths to it, which a query would swallow.";
    }
    if (site.find('#') != std::string_view::npos) {
        return "The site address " + quoted +
               " holds a fragment (\"#\"): a browser never sends what follows it.";
    }
    if (site.find('\\') != std::string_view::npos) {
        return "The site address " + quoted + " holds a backslash; paths use \"/\".";
    }
    const std::string_view host = rest->substr(0, rest->find('/'));
    // "user@" before the host would make the address log in somewhere: not a site to publish.
    if (host.empty() || host.front() == ':' || host.find('@') != std::string_view::npos) {
        return "The site address " + quoted + " names no host.";
    }
    return std::nullopt;
}

std::string SiteBase(std::string_view site) {
    while (!site.empty() && site.back() == '/') site.remove_suffix(1);
    return std::string(site);
}

std::string CategoryAddress(std::string_view site, std::string_view folder) {
    return SiteBase(site) + "/im/" + std::string(folder) + "/";
}

std::string SmileySourceAddress(std::string_view site) { return SiteBase(site) + "/im/"; }

std::string UpdateDescriptorAddress(std::string_view site) {
    return SiteBase(site) + "/update/update.txt";
}

std::string DownloadPageAddress(std::string_view site) { return SiteBase(site) + "/download/"; }

}  // namespace zelvor::core
