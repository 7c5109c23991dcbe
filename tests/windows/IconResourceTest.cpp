#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include <windows.h>

namespace {

// The executable carries the program icon as its first icon group, with the sizes the desktop
// asks for, and the system can load it.
TEST(IconResource, TheExecutableCarriesTheProgramIcon) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC group = FindResourceW(self, L"IDI_ICON1", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    ASSERT_NE(group, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(self, group)));
    ASSERT_NE(bytes, nullptr);
    ASSERT_GE(SizeofResource(self, group), 6u);
    const unsigned count = bytes[4] | (bytes[5] << 8);
    ASSERT_EQ(SizeofResource(self, group), 6u + 14u * count);
    std::set<unsigned> sizes;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned width = bytes[6 + 14 * i];
        sizes.insert(width == 0 ? 256 : width);
    }
    for (const unsigned size : {16u, 24u, 32u, 48u, 256u}) EXPECT_TRUE(sizes.count(size)) << size;

    for (const int size : {16, 32, 48}) {
        HANDLE icon = LoadImageW(self, L"IDI_ICON1", IMAGE_ICON, size, size, 0);
        EXPECT_NE(icon, nullptr) << size;
        if (icon) DestroyIcon(static_cast<HICON>(icon));
    }
}

}  // namespace
