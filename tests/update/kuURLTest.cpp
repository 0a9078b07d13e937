#include "update/utils/kuURL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaro {
namespace {

struct Parts {
    std::string scheme = "untouched", host = "untouched", path = "untouched",
                userName = "untouched", password = "untouched", extraInfo = "untouched";
    std::uint16_t port = 7;

    bool Parse(const std::string& url) {
        return ParseURL(url, scheme, host, path, userName, password, extraInfo, port);
    }
    std::string Joined() const {
        return scheme + "|" + host + "|" + std::to_string(port) + "|" + path + "|" + userName +
               "|" + password + "|" + extraInfo;
    }
};

TEST(ParseURL, SplitsIntoDecodedParts) {
    const std::pair<std::string, std::string> rows[] = {
        {"http://user:pa%40ss@www.example.com:8080/dir/a%20b.txt?x=1&y=%41#top",
         "http|www.example.com|8080|/dir/a b.txt|user|pa@ss|?x=1&y=A#top"},
        // Without "://" the text is read as an HTTP URL.
        {"www.example.com/update/info.txt", "http|www.example.com|80|/update/info.txt|||"},
        {"https://example.com", "https|example.com|443||||"},
        {"ftp://files.example.com/", "ftp|files.example.com|21|/|||"},
        {"file:///tmp/info.txt", "file||0|/tmp/info.txt|||"},
        {"http://[::1]:8081/x", "http|[::1]|8081|/x|||"},
        {"http://127.0.0.1:/x", "http|127.0.0.1|80|/x|||"},
        {"http://only@h/", "http|h|80|/|only||"},
        // A malformed escape stays as written; %00 is dropped.
        {"http://h/a%zz%4/b%00c", "http|h|80|/a%zz%4/bc|||"}};
    for (const auto& [url, expected] : rows) {
        Parts parts;
        ASSERT_TRUE(parts.Parse(url)) << url;
        EXPECT_EQ(parts.Joined(), expected) << url;
    }
}

TEST(ParseURL, FailureLeavesEveryOutputUntouchedAndPartsMustFitTheirBuffers) {
    const auto a = [](std::size_t n) { return std::string(n, 'a'); };
    for (const std::string& url : std::vector<std::string>{
             "://nothing", "1http://h/", "ht tp://h/", "http:///path", "http://h:99999/",
             "http://h:8o/", "http://bad host/", "http://h\\x/", a(33) + "://h/",
             "http://" + a(257) + "/", "http://" + a(129) + "@h/", "http://u:" + a(129) + "@h/",
             "http://h/?" + a(2048), "http://h/" + a(2046) + "%41%42"}) {
        Parts parts;
        EXPECT_FALSE(parts.Parse(url)) << url.substr(0, 20);
        EXPECT_EQ(parts.Joined(), Parts().Joined()) << url.substr(0, 20);
    }
    // The largest parts that fit, counted after decoding.
    for (const std::string& url :
         {a(32) + "://h/", "http://" + a(256) + "/", "http://" + a(128) + ":" + a(128) + "@h/",
          "http://h/?" + a(2047), "http://h/" + a(2045) + "%41%42"})
        EXPECT_TRUE(Parts().Parse(url)) << url.substr(0, 20);
}

TEST(URLToHostAndFileName, GiveTheHostAndTheLastSegment) {
    EXPECT_EQ(URLToHostName("http://www.example.com:81/a/b") + "|" + URLToHostName("h.org/file") +
                  "|" + URLToHostName("http://h:bad/"),
              "www.example.com|h.org|");
    EXPECT_EQ(URLToFileName("http://h/dir/get.php?file=a.zip") + "|" +
                  URLToFileName("http://h/d/") + "|" + URLToFileName("C:\\dir\\name.txt"),
              "get.php?file=a.zip||name.txt");
}

}  // namespace
}  // namespace tessaro
