#include "update/utils/kuURL.h"

#include <gtest/gtest.h>

#include <string>

#include "TestRow.h"

namespace tessaro {
namespace {

struct Parts {
    std::string scheme = "untouched";
    std::string host = "untouched";
    std::string path = "untouched";
    std::string userName = "untouched";
    std::string password = "untouched";
    std::string extraInfo = "untouched";
    std::uint16_t port = 7;

    bool Parse(const std::string& url) {
        return ParseURL(url, scheme, host, path, userName, password, extraInfo, port);
    }
};

struct UrlCase {
    std::string url;
    std::string scheme;
    std::string host;
    std::uint16_t port;
    std::string path;
    std::string userName;
    std::string password;
    std::string extraInfo;
};

void PrintTo(const UrlCase& c, std::ostream* out) {
    testing::PrintRow(c.url, out);
}

class ParseURLTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ParseURLTest, SplitsIntoParts) {
    const UrlCase& c = GetParam();
    Parts parts;
    ASSERT_TRUE(parts.Parse(c.url)) << c.url;
    EXPECT_EQ(parts.scheme, c.scheme);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.path, c.path);
    EXPECT_EQ(parts.userName, c.userName);
    EXPECT_EQ(parts.password, c.password);
    EXPECT_EQ(parts.extraInfo, c.extraInfo);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseURLTest,
    ::testing::Values(
        UrlCase{"http://user:pa%40ss@www.example.com:8080/dir/a%20b.txt?x=1&y=%41#top", "http",
                "www.example.com", 8080, "/dir/a b.txt", "user", "pa@ss", "?x=1&y=A#top"},
        // Without "://" the text is read as an HTTP URL.
        UrlCase{"www.example.com/update/info.txt", "http", "www.example.com", 80,
                "/update/info.txt", "", "", ""},
        UrlCase{"example.com", "http", "example.com", 80, "", "", "", ""},
        UrlCase{"https://example.com", "https", "example.com", 443, "", "", "", ""},
        UrlCase{"ftp://files.example.com/", "ftp", "files.example.com", 21, "/", "", "", ""},
        UrlCase{"file:///tmp/info.txt", "file", "", 0, "/tmp/info.txt", "", "", ""},
        UrlCase{"http://[::1]:8081/x", "http", "[::1]", 8081, "/x", "", "", ""},
        UrlCase{"http://127.0.0.1:/x", "http", "127.0.0.1", 80, "/x", "", "", ""},
        UrlCase{"http://h/a#frag", "http", "h", 80, "/a", "", "", "#frag"},
        UrlCase{"http://only@h/", "http", "h", 80, "/", "only", "", ""},
        // A malformed escape stays as written; %00 is dropped.
        UrlCase{"http://h/a%zz%4/b%00c", "http", "h", 80, "/a%zz%4/bc", "", "", ""}));

TEST(ParseURL, FailureLeavesEveryOutputUntouched) {
    for (const std::string url :
         {"://nothing", "1http://h/", "ht tp://h/", "http:///path", "http://h:99999/",
          "http://h:8o/", "http://h:-1/", "http://bad host/", "http://h\\x/"}) {
        Parts parts;
        EXPECT_FALSE(parts.Parse(url)) << url;
        EXPECT_EQ(parts.scheme, "untouched") << url;
        EXPECT_EQ(parts.host, "untouched") << url;
        EXPECT_EQ(parts.path, "untouched") << url;
        EXPECT_EQ(parts.extraInfo, "untouched") << url;
        EXPECT_EQ(parts.port, 7) << url;
    }
}

struct LimitCase {
    std::string name;
    std::string fitting;  // exactly the largest part that fits
    std::string tooLong;  // one byte more
};

TEST(ParseURL, PartsMustFitTheCrackerBuffers) {
    const auto a = [](std::size_t n) { return std::string(n, 'a'); };
    const LimitCase cases[] = {
        {"scheme", a(32) + "://h/", a(33) + "://h/"},
        {"host", "http://" + a(256) + "/", "http://" + a(257) + "/"},
        {"user name", "http://" + a(128) + "@h/", "http://" + a(129) + "@h/"},
        {"password", "http://u:" + a(128) + "@h/", "http://u:" + a(129) + "@h/"},
        {"path", "http://h/" + a(2047), "http://h/" + a(2048)},
        {"extra information", "http://h/?" + a(2047), "http://h/?" + a(2048)},
        // Decoded lengths count: six escapes make two bytes.
        {"escaped path", "http://h/" + a(2045) + "%41%42", "http://h/" + a(2046) + "%41%42"},
    };
    for (const LimitCase& c : cases) {
        Parts parts;
        EXPECT_TRUE(parts.Parse(c.fitting)) << c.name;
        EXPECT_FALSE(parts.Parse(c.tooLong)) << c.name;
    }
}

TEST(URLToHostName, GivesTheHostOrNothing) {
    EXPECT_EQ(URLToHostName("http://www.example.com:81/a/b"), "www.example.com");
    EXPECT_EQ(URLToHostName("example.org/file"), "example.org");
    EXPECT_EQ(URLToHostName("http://h:bad/"), "");
}

TEST(URLToFileName, TakesTheLastSegmentWithItsQuery) {
    EXPECT_EQ(URLToFileName("http://h/dir/setup.zip"), "setup.zip");
    EXPECT_EQ(URLToFileName("http://h/dir/get.php?file=a.zip"), "get.php?file=a.zip");
    EXPECT_EQ(URLToFileName("http://h/dir/"), "");
    EXPECT_EQ(URLToFileName("C:\\dir\\name.txt"), "name.txt");
    EXPECT_EQ(URLToFileName("plain"), "plain");
    EXPECT_EQ(URLToFileName(""), "");
}

}  // namespace
}  // namespace tessaro
