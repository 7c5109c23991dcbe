/*
 * Covers the text handling around a site's address: refusing addresses that cannot serve, deriving
 * the addresses below one, and carrying a version and address through the update descriptor. The
 * descriptor test joins both headers, feeding what FormatDescriptor writes to the parser that the
 * update check uses. All of it works on strings, with no network or file.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/SiteAddress.h"
#include "core/UpdateCheck.h"

namespace zelvor::core {
namespace {

TEST(SiteAddress, WhichAddressesCanServe) {
    const struct {
        const char* site;
        const char* problem;  // a part of the reason, or nullptr when the address can serve
    } cases[] = {
        {"http://zelvor.example.org", nullptr},
        {"http://zelvor.example.org/", nullptr},
        {"HTTPS://cdn.example.org/zelvor/", nullptr},
        {"http://127.0.0.1:8080", nullptr},
        {"ftp://zelvor.example.org", "does not start with http:// or https://"},
        {"zelvor.example.org", "does not start with http:// or https://"},
        {"", "does not start with http:// or https://"},
        {"http://zelvor.example.org/?v=1", "holds a query"},
        {"http://zelvor.example.org/#top", "holds a fragment"},
        {"http://zelvor example.org", "holds a blank"},
        {"http://zelvor.example.org/ ", "holds a blank"},
        {"http://zelvor.example.org\t", "holds a blank or a control character"},
        {"http://zelvor.example.org\\im", "holds a backslash"},
        {"http://", "names no host"},
        {"http:///im/", "names no host"},
        {"http://:80/", "names no host"},
        {"http://user@zelvor.example.org", "names no host"},
    };
    for (const auto& c : cases) {
        // An empty result means the address can serve; otherwise it holds the message.
        const std::optional<std::string> problem = SiteAddressProblem(c.site);
        if (!c.problem) {
            EXPECT_EQ(problem, std::nullopt) << c.site;
        } else {
            // ASSERT leaves the test here, because the lines below dereference the message.
            ASSERT_TRUE(problem) << c.site;
            // Only a part is matched, so the wording around it may change, but the address must
            // appear in double quotes, even an empty one.
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
            EXPECT_NE(problem->find(std::string("\"") + c.site + "\""), std::string::npos)
                << "the message names the address: " << *problem;
        }
    }
}

TEST(SiteAddress, AddressesBelowTheSiteWithOrWithoutItsTrailingSlash) {
    for (const char* site : {"http://s.test/z", "http://s.test/z/", "http://s.test/z//"}) {
        EXPECT_EQ(SiteBase(site), "http://s.test/z");
        EXPECT_EQ(CategoryAddress(site, "osnova"), "http://s.test/z/im/osnova/");
        EXPECT_EQ(SmileySourceAddress(site), "http://s.test/z/im/");
        EXPECT_EQ(UpdateDescriptorAddress(site), "http://s.test/z/update/update.txt");
        EXPECT_EQ(DownloadPageAddress(site), "http://s.test/z/download/");
    }
}

TEST(SiteAddress, PublishedDescriptorReadsBackAsTheUpdateCheckReadsIt) {
    const std::string bytes = FormatDescriptor("1.3.4.0", "http://s.test/download/");
    EXPECT_EQ(bytes, "\"1.3.4.0\"|\"http://s.test/download/\"\r\n");
    // The line end has to come off first: FirstDescriptorLine gives the text before the CR LF, and
    // ParseDescriptorLine splits that at the bar and removes the quotes.
    const std::optional<UpdateDescriptor> read = ParseDescriptorLine(FirstDescriptorLine(bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->version, "1.3.4.0");
    EXPECT_EQ(read->address, "http://s.test/download/");
    // A field with a blank or a quote survives the quoting.
    const std::string odd = FormatDescriptor("1.4", "http://s.test/a \"b\"");
    EXPECT_EQ(ParseDescriptorLine(FirstDescriptorLine(odd))->address, "http://s.test/a \"b\"");
}

}  // namespace
}  // namespace zelvor::core
