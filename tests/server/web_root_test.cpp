// The web root: the browser game's static site on the game port, as a plain function from request
// to answer, then through the game service and the real executable.
#include "web/web_root.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "config.h"
#include "open_storage.h"
#include "server_process.h"
#include "service/game_service.h"
#include "web/media_type.h"
#include "web/site_path.h"

namespace homerig {
namespace {

namespace fs = std::filesystem;

// Lays out small site folders in the temporary directory and checks the answers made from them,
// first by calling WebRoot::serve through the fixture's get(), then with the web root plugged in
// behind GameService, and last with raw HTTP text sent to a ServerProcess. The fixture writes its
// files before it opens the root, so a WebRootTest starts from a site of its own and may change
// it. The tests of names_its_content, media_type and site_path need no folder. header() gives an
// absent header as an empty string, which is how the tests assert that one was not sent.
std::string header(const HttpOut& out, std::string_view name) {
  for (const auto& [n, v] : out.headers) {
    if (n == name) return v;
  }
  return "";
}

// A site folder with a file beside it that must never be served, and links both ways.
class WebRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folders. What an earlier run left under the same name is removed first, since
    // creating a link that already exists would throw.
    top_ = fs::temp_directory_path() /
           ("homerig-web-root-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(top_);
    fs::create_directories(top_ / "site" / "icons");
    fs::create_directories(top_ / "site" / "empty");
    write("secret.txt", "secret");
    write("site/index.html", "<html>home</html>");
    write("site/sw.js", "// worker");
    write("site/manifest.webmanifest", "{}");
    // The eight hex digits make these names count as carrying a hash. The wasm file has both a
    // gzip and a Brotli twin and the script only a gzip one, so the choice between twins and the
    // fallback can both be tested.
    write("site/game.3f9a0c1b.wasm", "wasm-plain");
    write("site/game.3f9a0c1b.wasm.gz", "wasm-gzip");
    write("site/game.3f9a0c1b.wasm.br", "wasm-brotli");
    write("site/game.3f9a0c1b.js", "js-plain");
    write("site/game.3f9a0c1b.js.gz", "js-gzip");
    write("site/icons/icon-192.png", "png");
    write("site/.hidden", "hidden");
    // secret.txt lies one level above the site, so a link or path that got out would find a real
    // file. The link index.html.gz poses as the gzip twin of the home page; home.html has a
    // relative target, which resolves from the link's own folder and stays inside.
    fs::create_symlink(top_ / "secret.txt", top_ / "site" / "leak.txt");
    fs::create_symlink(top_, top_ / "site" / "up");
    fs::create_symlink(top_ / "secret.txt", top_ / "site" / "index.html.gz");
    fs::create_symlink("index.html", top_ / "site" / "home.html");
    std::string error;
    auto root = WebRoot::open((top_ / "site").string(), error);
    // A fatal failure in SetUp skips the test body, so get() can use root_ without checking that
    // it holds a value.
    ASSERT_TRUE(root) << error;
    root_.emplace(std::move(*root));
  }
  void TearDown() override { fs::remove_all(top_); }

  // Replaces the file if it exists; its folder must exist already. The stream is a temporary,
  // closed at the end of the statement, so the text is written out before the next request reads
  // it.
  void write(const std::string& relative, const std::string& text) {
    std::ofstream(top_ / relative, std::ios::binary) << text;
  }
  HttpOut get(std::string target, std::string accept_encoding = "", std::string method = "GET",
              std::string if_none_match = "") {
    HttpIn in;
    in.method = std::move(method);
    in.target = std::move(target);
    in.accept_encoding = std::move(accept_encoding);
    in.if_none_match = std::move(if_none_match);
    return root_->serve(in);
  }

  fs::path top_;
  std::optional<WebRoot> root_;
};

TEST_F(WebRootTest, TargetsFindTheirFileAndNothingOutsideTheSite) {
  struct Case {
    std::string target;
    int status;
    std::string body;  // checked for 200 only
  };
  // Paths that climb out, hidden names and folders without an index get 404; a bad escape, an
  // encoded NUL, an absolute URL or a missing leading slash gets 400. For example
  // "/icons/..%2f..%2fsecret.txt" decodes to "/icons/../../secret.txt", one level above the site,
  // where secret.txt does exist: a climb that worked would show as 200.
  const Case cases[] = {
      {"/", 200, "<html>home</html>"},
      {"/index.html", 200, "<html>home</html>"},
      {"/?utm=1#top", 200, "<html>home</html>"},
      {"/icons/icon-192.png", 200, "png"},
      {"/icons//icon-192.png", 200, "png"},
      {"/ic%6fns/icon-192.png", 200, "png"},
      {"/home.html", 200, "<html>home</html>"},  // a link that stays inside
      {"/missing.js", 404, ""},
      {"/icons/", 404, ""},  // a folder without index.html: no listing
      {"/icons", 404, ""},
      {"/empty/", 404, ""},
      {"/../secret.txt", 404, ""},
      {"/icons/../../secret.txt", 404, ""},
      {"/%2e%2e/secret.txt", 404, ""},
      {"/%2E%2E%2Fsecret.txt", 404, ""},
      {"/icons/..%2f..%2fsecret.txt", 404, ""},
      {"/icons%2f..%2f..%2fsecret.txt", 404, ""},
      {"//etc/passwd", 404, ""},
      {"/leak.txt", 404, ""},       // a link out of the site
      {"/up/secret.txt", 404, ""},  // a link to a folder above it
      {"/.hidden", 404, ""},
      {"/index.html%00.png", 400, ""},
      {"/bad%zz", 400, ""},
      {"/cut%4", 400, ""},
      {"http://example.org/index.html", 400, ""},
      {"index.html", 400, ""},
  };
  for (const Case& c : cases) {
    const HttpOut out = get(c.target);
    EXPECT_EQ(out.status, c.status) << c.target;
    if (c.status == 200) {
      EXPECT_EQ(out.body, c.body) << c.target;
    } else {
      // The status alone is not enough: a refusal must not carry the file's text in its body
      // either.
      EXPECT_EQ(out.body.find("secret"), std::string::npos) << c.target;
    }
  }
}

TEST_F(WebRootTest, OnlyGetAndHeadAreServed) {
  for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
    const HttpOut out = get("/index.html", "", method);
    EXPECT_EQ(out.status, 405) << method;
    EXPECT_EQ(header(out, "Allow"), "GET, HEAD") << method;
  }
  const HttpOut head = get("/index.html", "", "HEAD");
  const HttpOut get_out = get("/index.html");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body.size(), get_out.body.size());  // the front sends the length, not the body
  EXPECT_EQ(header(head, "ETag"), header(get_out, "ETag"));
}

TEST_F(WebRootTest, TypesAndCachingFollowTheName) {
  struct Case {
    std::string target;
    std::string type;
    bool kept;  // long max-age, else revalidation
  };
  const Case cases[] = {
      {"/", "text/html; charset=utf-8", false},
      {"/sw.js", "text/javascript; charset=utf-8", false},
      {"/manifest.webmanifest", "application/manifest+json", false},
      {"/game.3f9a0c1b.wasm", "application/wasm", true},
      {"/game.3f9a0c1b.js", "text/javascript; charset=utf-8", true},
      {"/icons/icon-192.png", "image/png", false},
  };
  for (const Case& c : cases) {
    const HttpOut out = get(c.target);
    ASSERT_EQ(out.status, 200) << c.target;
    EXPECT_EQ(out.content_type, c.type) << c.target;
    // A name with a hash may be kept for a year (365 * 86400 = 31536000 seconds), since changed
    // content comes under a new name. The fixed names must be asked for again, or a browser would
    // go on using an old page or worker.
    EXPECT_EQ(header(out, "Cache-Control"),
              c.kept ? "public, max-age=31536000, immutable" : "no-cache")
        << c.target;
    EXPECT_EQ(header(out, "X-Content-Type-Options"), "nosniff") << c.target;
  }
}

TEST(MediaType, NamesThatCarryAHash) {
  // The hash stands between two dots, with a name before it and an extension after it, in
  // lowercase hex; eight and sixteen digits pass, seven do not. A further ".gz" does not hide it.
  EXPECT_TRUE(names_its_content("game.3f9a0c1b.wasm"));
  EXPECT_TRUE(names_its_content("a/b/game.0123456789abcdef.data"));
  EXPECT_TRUE(names_its_content("game.3f9a0c1b.wasm.gz"));
  EXPECT_FALSE(names_its_content("3f9a0c1b.wasm"));       // the hash is the whole name
  EXPECT_FALSE(names_its_content("game.3f9a0c1.wasm"));   // seven digits
  EXPECT_FALSE(names_its_content("game.3F9A0C1B.wasm"));  // not the build's spelling
  EXPECT_FALSE(names_its_content("game.deadbeef"));       // the extension itself
  EXPECT_FALSE(names_its_content("index.html"));
  // The extension is matched whatever its case, and a name without one falls back to plain bytes.
  EXPECT_EQ(media_type("GAME.WASM"), "application/wasm");
  EXPECT_EQ(media_type("README"), "application/octet-stream");
}

TEST_F(WebRootTest, PrecompressedTwinWhenTheBrowserTakesItsCoding) {
  struct Case {
    std::string accept;
    std::string body;
    std::string coding;
  };
  // Brotli wins when both codings are accepted, and q=0 refuses a coding however many zeros
  // follow. "*" stands for the codings not named, so "*, br;q=0" leaves gzip. Codings are compared
  // as whole words: "xgzip" is not gzip.
  const Case cases[] = {
      {"", "wasm-plain", ""},
      {"identity", "wasm-plain", ""},
      {"gzip", "wasm-gzip", "gzip"},
      {"gzip, deflate, br", "wasm-brotli", "br"},
      {"br;q=0, gzip", "wasm-gzip", "gzip"},
      {"GZIP;q=0.5", "wasm-gzip", "gzip"},
      {"gzip;q=0.000", "wasm-plain", ""},
      {"*", "wasm-brotli", "br"},
      {"*, br;q=0", "wasm-gzip", "gzip"},
      {"brotli, xgzip", "wasm-plain", ""},
  };
  for (const Case& c : cases) {
    const HttpOut out = get("/game.3f9a0c1b.wasm", c.accept);
    ASSERT_EQ(out.status, 200) << c.accept;
    EXPECT_EQ(out.body, c.body) << c.accept;
    EXPECT_EQ(header(out, "Content-Encoding"), c.coding) << c.accept;
    // The type stays that of the unpacked file, since only Content-Encoding tells of the packing.
    // Vary comes with the plain answer too, or a shared cache could hand one browser's coding to
    // another that cannot read it.
    EXPECT_EQ(out.content_type, "application/wasm") << c.accept;
    EXPECT_EQ(header(out, "Vary"), "Accept-Encoding") << c.accept;
  }
  // Only a gzip twin beside the script: a browser asking for Brotli gets the gzip one.
  EXPECT_EQ(get("/game.3f9a0c1b.js", "br, gzip").body, "js-gzip");
  // A twin that links out of the site is no twin.
  const HttpOut index = get("/", "gzip");
  // Following the link index.html.gz would give "secret" here. With no twin to choose, the answer
  // does not depend on Accept-Encoding, so there is no Vary.
  EXPECT_EQ(index.body, "<html>home</html>");
  EXPECT_EQ(header(index, "Content-Encoding"), "");
  EXPECT_EQ(header(index, "Vary"), "");
}

TEST_F(WebRootTest, CurrentCopyGetsNotModified) {
  const HttpOut first = get("/game.3f9a0c1b.wasm", "gzip");
  const std::string tag = header(first, "ETag");
  ASSERT_FALSE(tag.empty());
  EXPECT_NE(tag, header(get("/game.3f9a0c1b.wasm"), "ETag"));  // each coding its own tag

  // If-None-Match may list several tags, and one match is enough. The W/ prefix below is ignored
  // in the comparison.
  const HttpOut same = get("/game.3f9a0c1b.wasm", "gzip", "GET", "\"other\", " + tag);
  EXPECT_EQ(same.status, 304);
  EXPECT_TRUE(same.body.empty());
  EXPECT_EQ(header(same, "ETag"), tag);
  EXPECT_EQ(get("/game.3f9a0c1b.wasm", "gzip", "GET", "W/" + tag).status, 304);
  EXPECT_EQ(get("/game.3f9a0c1b.wasm", "", "GET", tag).status, 200);  // the plain one differs

  // A new build of index.html (another size) no longer matches the browser's tag.
  const std::string old_tag = header(get("/"), "ETag");
  // The page grows from 17 to 28 bytes, so the two builds differ even if both writes get the same
  // file time.
  write("site/index.html", "<html>home, new build</html>");
  EXPECT_EQ(get("/", "", "GET", old_tag).status, 200);
}

TEST_F(WebRootTest, OpeningRefusesWhatIsNoFolder) {
  std::string error;
  EXPECT_FALSE(WebRoot::open((top_ / "missing").string(), error));
  // The message has to name the folder asked for, so that whoever starts the server can see which
  // setting is wrong.
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_FALSE(WebRoot::open((top_ / "secret.txt").string(), error));
}

TEST(SitePath, SplitsTheTargetIntoSafeParts) {
  bool malformed = false;
  auto p = site_path("/a/b/", malformed);
  ASSERT_TRUE(p);
  // The slashes at both ends are gone from the relative path; the last one survives as the
  // directory flag.
  EXPECT_EQ(p->relative, "a/b");
  EXPECT_TRUE(p->directory);
  p = site_path("/a%20b.txt?x=%zz", malformed);  // the query is not decoded
  ASSERT_TRUE(p);
  EXPECT_EQ(p->relative, "a b.txt");
  // The target is /a\..\b. Backslashes are refused although the target is well formed, so the
  // malformed flag stays false.
  EXPECT_FALSE(site_path("/a\\..\\b", malformed));
  EXPECT_FALSE(malformed);
}

// The game's endpoints keep their answers beside the site; only paths none of them takes reach
// the web root.
TEST(WebRootThroughTheService, EndpointsFirstThenTheSite) {
  const fs::path dir =
      fs::temp_directory_path() / ("homerig-web-svc-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "index.html") << "home";
  std::string error;
  auto storage = open_storage("sqlite::memory:", error);
  ASSERT_TRUE(storage) << error;
  Metrics metrics;
  GameService service(*storage, ServerConfig{}.game, metrics, LogSink{});
  // One request is reused and changed step by step, and what is not assigned again carries over:
  // the last POST to /index.html still has the code and the install.
  HttpIn in{"GET", "/", "", "", "127.0.0.1"};
  EXPECT_EQ(service.handle(in).status, 404);  // no web root: no site
  auto root = WebRoot::open(dir.string(), error);
  ASSERT_TRUE(root) << error;
  // The lambda holds root by reference, so requests may be handled only while root lives.
  service.set_other_paths([&](const HttpIn& r) { return root->serve(r); });
  EXPECT_EQ(service.handle(in).body, "home");
  in.target = "/OpenAd.php";
  EXPECT_EQ(service.handle(in).body, "0");  // the one GET endpoint
  in.method = "POST";
  in.target = "/CheckEm.php";
  in.body = "code=1234567";
  in.install = "i";
  EXPECT_EQ(service.handle(in).body, "1");
  in.method = "GET";  // a POST endpoint asked with GET is still refused as before
  EXPECT_EQ(service.handle(in).status, 405);
  in.method = "POST";
  in.target = "/index.html";
  // No endpoint has this path, so it reaches the web root, which takes only GET and HEAD.
  EXPECT_EQ(service.handle(in).status, 405);
  fs::remove_all(dir);
}

TEST(WebRootProcess, ServesTheSiteWithHeadAndHeaders) {
  const fs::path dir =
      fs::temp_directory_path() / ("homerig-web-proc-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "index.html") << "<html>0123456789</html>";
  std::ofstream(dir / "game.3f9a0c1b.wasm") << "wasm";
  ServerProcess server({"--web-root", dir.string()});
  ASSERT_GT(server.port(), 0);
  const auto head = server.exchange("HEAD / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(status_line(head), "HTTP/1.1 200 OK");
  // "<html>" is 6 bytes, the digits 10 and "</html>" 7, 23 in all. HEAD announces that length, yet
  // nothing may follow the blank line that ends the headers.
  EXPECT_NE(head.find("Content-Length: 23\r\n"), std::string::npos) << head;
  EXPECT_EQ(head.substr(head.find("\r\n\r\n") + 4), "");
  EXPECT_NE(head.find("Cache-Control: no-cache\r\n"), std::string::npos) << head;
  const auto wasm =
      server.exchange("GET /game.3f9a0c1b.wasm HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_NE(wasm.find("Content-Type: application/wasm\r\n"), std::string::npos) << wasm;
  EXPECT_EQ(body_of(wasm), "wasm");
  // The same port still answers the game while it serves the site.
  const auto created = server.exchange(ServerProcess::post("/CheckEm.php", "code=1234567"));
  EXPECT_EQ(body_of(created), "1");
  fs::remove_all(dir);

  // A folder that cannot be opened must end the program with status 2 and be named in its output.
  const auto [status, output] =
      ServerProcess::run("serve --db sqlite::memory: --web-root /nonexistent-dir");
  EXPECT_EQ(status, 2);
  EXPECT_NE(output.find("/nonexistent-dir"), std::string::npos) << output;
}

}  // namespace
}  // namespace homerig
