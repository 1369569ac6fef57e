// A signed package is taken only as what its trusted comment says it is.
#include "character/updater/release_claim.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

// Feeds check_release_claim one signed comment per row and compares the exact refusal text. A row
// that breaks two rules fixes the order of the checks: the 1.0.0 package offered as 9.9.9 to a
// running 1.0.0 is not newer either, yet the version mismatch is what gets reported.
TEST(ReleaseClaim, NamesTheOfferedVersionThisPlatformAndANewerVersion) {
    struct Case {
        const char* comment;
        const char* offered;
        const char* running;
        std::string refusal; // empty: accepted
    };
    // Shared refusal for a comment that is not four fields parted by single spaces. It comes
    // before the other checks: in the row with "v1.3.0" the signed and the offered text agree, and
    // the form is still what is refused.
    const std::string form = "서명의 설명이 \"lumikin 버전 플랫폼 파일\" 꼴이 아닙니다";
    // Signed and offered version must agree as text, not by precedence: 1.3.0 and 1.3.0+build.7
    // rank equal as versions, yet that row is refused.
    const Case cases[] = {
        {"lumikin 1.3.0 linux-x86_64 lumikin-1.3.0-linux-x86_64.tar.gz", "1.3.0", "1.2.3", ""},
        {"lumikin 2.0.0-rc.1 linux-x86_64 a.tar.gz", "2.0.0-rc.1", "1.9.9", ""},
        // A genuine older release offered under a made-up version.
        {"lumikin 1.0.0 linux-x86_64 lumikin-1.0.0-linux-x86_64.tar.gz", "9.9.9", "1.0.0",
         "서명된 버전(1.0.0)이 알려 온 버전(9.9.9)과 다릅니다"},
        {"lumikin 1.3.0 linux-x86_64 a.tar.gz", "1.3.0+build.7", "1.2.3",
         "서명된 버전(1.3.0)이 알려 온 버전(1.3.0+build.7)과 다릅니다"},
        {"lumikin 1.3.0 windows-x86_64 lumikin-1.3.0.msi", "1.3.0", "1.2.3",
         "서명된 플랫폼(windows-x86_64)이 이 컴퓨터의 것(linux-x86_64)이 아닙니다"},
        {"lumikin 1.2.3 linux-x86_64 a.tar.gz", "1.2.3", "1.2.3",
         "서명된 버전(1.2.3)이 지금 버전(1.2.3)보다 새롭지 않습니다"},
        {"lumikin 1.2.0 linux-x86_64 a.tar.gz", "1.2.0", "1.2.3",
         "서명된 버전(1.2.0)이 지금 버전(1.2.3)보다 새롭지 않습니다"},
        {"lumikin 1.3.0-rc.1 linux-x86_64 a.tar.gz", "1.3.0-rc.1", "1.3.0",
         "서명된 버전(1.3.0-rc.1)이 지금 버전(1.3.0)보다 새롭지 않습니다"},
        // Not of the form: minisign's own default comment, missing or extra fields, other spacing.
        {"timestamp:1767225600\tfile:lumikin-1.3.0-linux-x86_64.tar.gz\thashed", "1.3.0", "1.2.3", form},
        {"lumikin", "1.3.0", "1.2.3", form},
        {"lumikin 1.3.0 linux-x86_64", "1.3.0", "1.2.3", form},
        {"lumikin 1.3.0 linux-x86_64 a.tar.gz extra", "1.3.0", "1.2.3", form},
        {"lumikin  1.3.0 linux-x86_64 a.tar.gz", "1.3.0", "1.2.3", form},
        {"lumikin 1.3.0 linux-x86_64 a.tar.gz ", "1.3.0", "1.2.3", form},
        {"lumikin 1.3.0\tlinux-x86_64 a.tar.gz", "1.3.0", "1.2.3", form},
        {"Lumikin 1.3.0 linux-x86_64 a.tar.gz", "1.3.0", "1.2.3", form},
        {"other 1.3.0 linux-x86_64 a.tar.gz", "1.3.0", "1.2.3", form},
        {"lumikin v1.3.0 linux-x86_64 a.tar.gz", "v1.3.0", "1.2.3", form},
        {"lumikin 1.3.0 linux-x86_64 파일.tar.gz", "1.3.0", "1.2.3", form},
        {"", "1.3.0", "1.2.3", form},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        // The package's address ends in the file the comment names.
        const std::string comment = c.comment;
        // Without a space rfind gives npos, and npos + 1 wraps to 0, so the whole comment ends the
        // address. The matching file name keeps the file check out of the rows that test something
        // else.
        const std::string url = "https://updates.example/r/" + comment.substr(comment.rfind(' ') + 1);
        const Status claim = check_release_claim(c.comment, c.offered, "linux-x86_64", c.running, url);
        EXPECT_EQ(claim ? std::string() : claim.error(), c.refusal);
    }
}

// Holds the version and platform at accepted values, so the file name alone decides each row.
TEST(ReleaseClaim, NamesTheFileAtTheEndOfThePackagesAddress) {
    struct Case {
        const char* url;
        const char* file; // the comment's FILE
        std::string refusal;
    };
    const auto differs = [](const std::string& file, const std::string& url_file) {
        return "서명된 파일(" + file + ")이 패키지 주소의 파일(" + url_file + ")과 다릅니다";
    };
    // The query and fragment go before the last slash is looked for, or "a.tar.gz?token=x/y#part"
    // would end in "y#part". Escapes are decoded, so %2B matches a plus sign. A trailing slash or
    // a bare host leaves an empty name. The broken escape "%2." makes the message show the whole
    // address, and the same text in the comment does not help.
    const Case cases[] = {
        {"https://u.example/r/lumikin-1.3.0-linux-x86_64.tar.gz", "lumikin-1.3.0-linux-x86_64.tar.gz", ""},
        {"https://u.example/r/a.tar.gz?token=x/y#part", "a.tar.gz", ""},
        {"https://u.example/r/a%2Bb.tar.gz", "a+b.tar.gz", ""},
        {"https://u.example/a.tar.gz", "a.tar.gz", ""},
        // A genuine Windows package's signature offered for the Linux one.
        {"https://u.example/r/lumikin-1.3.0-linux-x86_64.tar.gz", "lumikin-1.3.0-windows-x86_64.msi",
         differs("lumikin-1.3.0-windows-x86_64.msi", "lumikin-1.3.0-linux-x86_64.tar.gz")},
        {"https://u.example/r/A.tar.gz", "a.tar.gz", differs("a.tar.gz", "A.tar.gz")},
        {"https://u.example/r/a.tar.gz/", "a.tar.gz", differs("a.tar.gz", "")},
        {"https://a.tar.gz", "a.tar.gz", differs("a.tar.gz", "")},
        {"https://u.example/r/a%2.tar.gz", "a%2.tar.gz", differs("a%2.tar.gz", "https://u.example/r/a%2.tar.gz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const Status claim = check_release_claim(std::string("lumikin 1.3.0 linux-x86_64 ") + c.file, "1.3.0",
                                                 "linux-x86_64", "1.2.3", c.url);
        EXPECT_EQ(claim ? std::string() : claim.error(), c.refusal);
    }
}

} // namespace
} // namespace lumikin
