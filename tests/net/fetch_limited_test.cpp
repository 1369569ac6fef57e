/*
 * Runs CurlNetwork's limited fetch against a loopback server that the whole suite shares, and
 * checks which fetches succeed and what each failure says. A table covers size limits, statuses,
 * certificates and redirects; the tests after it cover the authority file and the timeout.
 */
#include "curl_network.h"
#include "loopback_server.h"

#include <gtest/gtest.h>

#include <memory>

namespace lumikin {
namespace {

using namespace std::chrono_literals;
// 200 MiB, as 200 * 1024 * 1024 = 209,715,200 bytes.
constexpr uint64_t MODEL_LIMIT = 209'715'200;

class FetchLimited : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<testing::LoopbackServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    static inline std::unique_ptr<testing::LoopbackServer> server;
};

// Gives the body of a success or the error of a failure, so one search for the expected words
// serves both kinds of case.
std::string text(const Result<Bytes>& r) { return r ? std::string(r.value().begin(), r.value().end()) : r.error(); }

TEST_F(FetchLimited, AnswersBodiesAndFailuresByTheirLimitStatusAndCertificate) {
    CurlNetwork network(server->ca_file);
    struct Case {
        std::string name, url;
        uint64_t limit;
        bool ok;
        std::string contains;
    };
    // The limit is inclusive: a body of exactly that size passes and one more byte fails, whether
    // the length is announced or the body comes in chunks. Words such as "onnect" leave out the
    // first letter so that either case of it matches.
    const Case cases[] = {
        {"sends its own user agent", server->url("/user-agent"), 100, true, "lumikin"},
        {"announced body at the limit", server->url("/g/models/exact.vrm"), MODEL_LIMIT, true, "glTF"},
        {"announced body one byte over", server->url("/g/models/over.vrm"), MODEL_LIMIT, false, TOO_LARGE_TEXT},
        {"chunked body at the limit", server->url("/g/models/exact-chunked.vrm"), MODEL_LIMIT, true, "glTF"},
        {"chunked body one byte over", server->url("/g/models/over-chunked.vrm"), MODEL_LIMIT, false, TOO_LARGE_TEXT},
        {"a status of 404", server->url("/g/models/none.vrm"), 100, false, "404"},
        {"a certificate from another authority", server->other_url("/user-agent"), 100, false, "certificate"},
        {"a refused connection", "https://localhost:" + std::to_string(testing::closed_port()) + "/", 100, false,
         "onnect"},
        {"a redirect to plain http", server->url("/redirect-to-http"), 1000, false, "http"},
        {"a redirect within https", server->url("/redirect-to-https"), 1000, true, "small"},
        {"a plain http url", "http://localhost:" + std::to_string(server->plain_port) + "/g/models.json", 1000, false,
         "http"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Bytes> r = network.fetch_limited(c.url, 30s, c.limit);
        // An assertion rather than an expectation, since the checks below read the result by its
        // expected kind; a mismatch ends the test and the remaining cases do not run.
        ASSERT_EQ(r.ok(), c.ok) << text(r);
        // Only the first 1000 characters are searched and 200 printed, as a body here can be 200
        // MiB.
        EXPECT_NE(text(r).substr(0, 1000).find(c.contains), std::string::npos) << text(r).substr(0, 200);
        // A body at the limit must also arrive whole; for the small cases the limit is only an
        // upper bound, so their size is not compared.
        if (c.ok && c.limit == MODEL_LIMIT) {
            EXPECT_EQ(r.value().size(), MODEL_LIMIT);
        }
    }
}

TEST_F(FetchLimited, TrustsOnlyTheSystemStoreWithoutAnExtraAuthority) {
    CurlNetwork network("");
    // The same address succeeds in the table above when the server's authority file is given, so
    // the authority is what makes the difference here.
    const Result<Bytes> r = network.fetch_limited(server->url("/user-agent"), 30s, 100);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("certificate"), std::string::npos) << r.error();
}

TEST_F(FetchLimited, AnUnreadableAuthorityFileFailsEveryFetch) {
    CurlNetwork network("/nonexistent/ca.pem");
    const Result<Bytes> r = network.fetch_limited(server->url("/user-agent"), 30s, 100);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("/nonexistent/ca.pem"), std::string::npos);
}

TEST_F(FetchLimited, AServerThatStallsEndsAtTheTimeout) {
    CurlNetwork network(server->ca_file);
    // The short timeout keeps the test quick, and the large limit leaves the clock, not the size,
    // to end the fetch.
    const Result<Bytes> r = network.fetch_limited(server->url("/g/models/stall.vrm"), 1500ms, MODEL_LIMIT);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("imed out"), std::string::npos) << r.error();
}

} // namespace
} // namespace lumikin
