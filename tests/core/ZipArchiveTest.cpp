// The zip reader: what it refuses before inflating anything, and what it checks while it does.
#include <gtest/gtest.h>

#include "ZipWriter.h"
#include "core/Error.h"
#include "core/ZipArchive.h"

namespace zelvor::core {
namespace {

using testing::MakeZip;
using testing::ZipItem;

// Tests the zip reader at two moments: when an archive is listed and when one file is read out of
// it. Archives are built in memory by MakeZip, with ZipItem fields set to contradict the data
// where a case needs it. Faults visible in the directory go through RefusalOf, which turns the
// Error from ListZip into its text and yields "(accepted)" if nothing is thrown, so a wrongly
// accepted archive shows up as a plain mismatch. Faults visible only in the data must let ZipPack
// open and then make Read throw.
std::string RefusalOf(const std::string& archive, const ZipLimits& limits = {}) {
    try {
        ListZip(archive, limits);
    } catch (const Error& error) {
        return error.what();
    }
    return "(accepted)";
}

TEST(ListZip, RefusesHostileArchivesWhole) {
    ZipItem link{"link.gif", "/etc/passwd"};
    // The octal type bits 0120000 mark a symbolic link in a Unix mode; the entry's content is then
    // the link's target.
    link.unixMode = 0120777;
    ZipItem fifo{"pipe.gif", ""};
    // Type bits 0010000 are a FIFO: neither a link nor a regular file, so it gets the other
    // message.
    fifo.unixMode = 0010644;
    ZipItem secret{"a.gif", "x"};
    secret.encrypted = true;
    ZipItem stored{"b.gif", "xyz", false};
    // A stored entry is not compressed, so both its sizes must agree; 3 bytes claimed as 100
    // contradict each other without reading the data.
    stored.claimedSize = 100;
    // 8 MiB of zeros deflate to a few kilobytes, a ratio no ordinary picture reaches.
    ZipItem bomb{"bomb.gif", std::string(8 << 20, '\0')};
    std::vector<ZipItem> many;
    // The bound is inclusive, so this makes 10001 entries, one over the limit. Distinct names keep
    // the duplicate check out of it.
    for (int i = 0; i <= 10000; ++i) many.push_back({"f" + std::to_string(i) + ".gif", "", false});

    // Empty limits mean the defaults. The two 5000-byte files each fit under 8000 and only their
    // sum, 10000, does not; limits this small print as 0 MB in the message.
    const struct {
        const char* what;
        std::string archive;
        ZipLimits limits;
        const char* refusal;
    } cases[] = {
        {"climbing out",
         MakeZip({{"../evil.gif", "x"}}),
         {},
         "Архив не принят: путь \"../evil.gif\" ведёт за пределы набора."},
        {"climbing out deeper",
         MakeZip({{"a/../../evil.gif", "x"}}),
         {},
         "Архив не принят: путь \"a/../../evil.gif\" ведёт за пределы набора."},
        {"backslashes",
         MakeZip({{"a\\..\\..\\evil.gif", "x"}}),
         {},
         "Архив не принят: путь \"a\\..\\..\\evil.gif\" ведёт за пределы набора."},
        {"absolute",
         MakeZip({{"/etc/cron.d/x", "x"}}),
         {},
         "Архив не принят: путь \"/etc/cron.d/x\" ведёт за пределы набора."},
        {"a drive",
         MakeZip({{"C:/Windows/x.gif", "x"}}),
         {},
         "Архив не принят: путь \"C:/Windows/x.gif\" ведёт за пределы набора."},
        {"a symbolic link",
         MakeZip({link}),
         {},
         "Архив не принят: \"link.gif\" — символическая ссылка."},
        {"a pipe", MakeZip({fifo}), {}, "Архив не принят: \"pipe.gif\" — не обычный файл."},
        {"encrypted", MakeZip({secret}), {}, "Архив не принят: файл \"a.gif\" зашифрован."},
        {"stored sizes that differ", MakeZip({stored}), {}, "Архив не принят: архив повреждён."},
        {"a bomb",
         MakeZip({bomb}),
         {},
         "Архив не принят: файл \"bomb.gif\" сжат подозрительно сильно."},
        {"too much inflated",
         MakeZip(
             {{"a.gif", std::string(5000, 'a'), false}, {"b.gif", std::string(5000, 'b'), false}}),
         {.maxTotalBytes = 8000},
         "Архив не принят: распакованный, он занял бы больше 0 МБ."},
        {"too many entries", MakeZip(many), {}, "Архив не принят: в нём больше 10000 файлов."},
        {"too large",
         MakeZip({{"a.gif", std::string(3000, 'a'), false}}),
         {.maxArchiveBytes = 2048},
         "Архив не принят: он больше 0 МБ."},
        {"twice",
         MakeZip({{"a.gif", "1"}, {"./a.gif", "2"}}),
         {},
         "Архив не принят: файл \"./a.gif\" в нём дважды."},
        {"not a zip", std::string(100, 'x'), {}, "Архив не принят: это не архив ZIP."},
        {"cut short",
         MakeZip({{"a.gif", "x"}}).substr(0, 30),
         {},
         "Архив не принят: это не архив ZIP."},
    };
    for (const auto& c : cases) EXPECT_EQ(RefusalOf(c.archive, c.limits), c.refusal) << c.what;
}

TEST(ZipPack, ReadsFilesAndCatchesDataThatLies) {
    ZipItem longer{"longer.gif", std::string(1000, 'x')};
    // The claimed 10 is below the 100 given to Read, so the directory alone offers no reason to
    // refuse.
    longer.claimedSize = 10;  // inflates past what the directory says
    ZipItem crc{"crc.gif", "data"};
    // Size and data agree here, leaving the checksum as the one thing that can give the file away.
    crc.claimedCrc = 12345;
    ZipPack pack(MakeZip({{"dir/", "", false},
                          {"Pack/smile.gif", "GIF89a smile"},
                          {"Pack/plain.gif", "GIF89a plain", false},
                          {"\xD0\xAF.gif", "named in UTF-8"},
                          longer,
                          crc,
                          {"big.gif", std::string(5000, 'b')}}),
                 "pack.zip");
    EXPECT_EQ(pack.FallbackName(), "pack");
    // Archive order is kept, the folder entry is dropped, and the two files with false claims are
    // still listed.
    EXPECT_EQ(pack.Files(),
              (std::vector<std::string>{"Pack/smile.gif", "Pack/plain.gif", "\xD0\xAF.gif",
                                        "longer.gif", "crc.gif", "big.gif"}));
    EXPECT_EQ(pack.Read("Pack/smile.gif", 100), "GIF89a smile");
    EXPECT_EQ(pack.Read("Pack/plain.gif", 100), "GIF89a plain");
    EXPECT_THROW(pack.Read("longer.gif", 100), Error);
    EXPECT_THROW(pack.Read("crc.gif", 100), Error);
    // An honest file: 5000 bytes are simply more than the caller's 4096.
    EXPECT_THROW(pack.Read("big.gif", 4096), Error);
    EXPECT_THROW(pack.Read("absent.gif", 100), Error);
}

}  // namespace
}  // namespace zelvor::core
