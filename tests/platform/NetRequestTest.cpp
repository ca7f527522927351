/*
 * Checks form encoding and request building as plain values, then sends real requests to a local
 * HTTP server. The fixture adds the routes, starts the server and makes a component to run the
 * request routine on. Send turns the harness until the shared result is done, so tests read
 * finished answers only. The timeout is a static setting of NetRequest, which is why TearDown puts
 * the default back.
 */
#include "platform/NetRequest.h"

#include "assets/AssetsTestSupport.h"
#include "support/TestHttpServer.h"

#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

using Common::NetAsyncResult;
using Common::NetRequest;
using testing_support::AssetsHarness;
using testing_support::TestHttpServer;
using Method = NetRequest::HttpMethod;

namespace {

// Adds nothing to Component; it is there because StartRoutine needs a component to be called on.
class Runner : public engine::Component {};

TEST(NetRequestFormTest, SimpleFormsEscapeKeysAndValuesAndKeepTheirOrder) {
    EXPECT_EQ(NetRequest::SerializeSimpleForm({{"name", "Quiet Rooms"}, {"v", "1"}}), "name=Quiet%20Rooms&v=1");
    // An & or = inside a value must be escaped or it would split the field: "x&y=z" becomes
    // "x%26y%3Dz". Having b before a shows that keys are not sorted.
    EXPECT_EQ(NetRequest::SerializeSimpleForm({{"b", "x&y=z"}, {"a", "+/"}}), "b=x%26y%3Dz&a=%2B%2F");
    EXPECT_EQ(NetRequest::SerializeSimpleForm({}), "");
    EXPECT_EQ(NetRequest::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(NetRequestFormTest, RequestsCarryTheirFormTheTimeOutAndOnlyFilledHeaders) {
    NetRequest::Fields fields = {{"gameid", "1024"}, {"msg", "a b"}};
    auto post = NetRequest::NewRequest(Method::POST, "http://h/p", fields, {{"X-A", "1"}, {"X-Empty", ""}});
    EXPECT_EQ(post.url, "http://h/p");
    // A space is + in a POST body but %20 in the GET query below, so the two encodings are not
    // interchangeable.
    EXPECT_EQ(post.body, "gameid=1024&msg=a+b");
    EXPECT_EQ(post.timeoutSeconds, NetRequest::kDefaultTimeoutSeconds);
    ASSERT_EQ(post.headers.size(), 1u);
    EXPECT_EQ(post.headers[0].first, "X-A");
    auto get = NetRequest::NewRequest(Method::GET, "http://h/p", fields, {});
    EXPECT_EQ(get.url, "http://h/p?gameid=1024&msg=a%20b");
    EXPECT_EQ(get.body, "");
}

class NetRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Echoes the decoded field, so a space that comes back intact proves that the escaping
        // survived the trip.
        server.server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("who") + " posted", "text/plain");
        });
        server.server.Get("/query", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("who") + " asked", "text/plain");
        });
        server.server.Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        // Answers only once WaitAtGate returns, which leaves it to the client's timeout to end the
        // request.
        server.server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            server.WaitAtGate();
            res.set_content("late", "text/plain");
        });
        server.Start();
        runner = engine::SceneObject::Create("Runner")->AddComponent<Runner>();
    }
    void TearDown() override { NetRequest::SetTimeoutSeconds(NetRequest::kDefaultTimeoutSeconds); }

    // Sends one request and waits for its end; a failed request counts as done too. The wait uses
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::shared_ptr<NetAsyncResult> Send(Method m, const std::string& path, std::optional<NetRequest::Fields> fields) {
        auto res = std::make_shared<NetAsyncResult>();
        runner->StartRoutine(NetRequest::Request(m, server.Url(path), fields, {}, res));
        EXPECT_TRUE(h.RunUntil([res] { return res->isDone(); }));
        return res;
    }

    // Members are destroyed in reverse order, so the harness goes before the server does.
    TestHttpServer server;
    AssetsHarness h;
    Runner* runner = nullptr;
};

TEST_F(NetRequestTest, AnAnswerIsDeliveredAndTheRequestIsLoggedUnescaped) {
    auto post = Send(Method::POST, "/form", NetRequest::Fields{{"who", "Ann Lee"}});
    EXPECT_FALSE(post->isNetworkError());
    EXPECT_EQ(post->text(), "Ann Lee posted");
    EXPECT_TRUE(h.log.Contains("info: Http Request: " + server.Url("/form") + ", try count: 0"));

    auto get = Send(Method::GET, "/query", NetRequest::Fields{{"who", "Bo Ek"}});
    EXPECT_EQ(get->text(), "Bo Ek asked");
    // The log shows the query with a plain space, although the URL that is sent carries %20.
    EXPECT_TRUE(h.log.Contains("info: Http Request: " + server.Url("/query") + "?who=Bo Ek, try count: 0"));
}

TEST_F(NetRequestTest, HeadTrackingAndFieldlessRequestsAreNotLogged) {
    Send(Method::POST, "/form", NetRequest::Fields{{"msgType", "head_rot"}});
    Send(Method::POST, "/form", NetRequest::Fields{{"msgType", "head_wrist_rot"}});
    // Passing nullopt is not the same as passing an empty Fields{}: the error test below sends
    // empty fields and does find its log lines.
    Send(Method::GET, "/query", std::nullopt);
    EXPECT_FALSE(h.log.Contains("Http Request"));
}

TEST_F(NetRequestTest, ErrorStatusesRefusedConnectionsAndTimeOutsAllFailOnce) {
    NetRequest::SetTimeoutSeconds(0.3);
    auto status = Send(Method::GET, "/fail", NetRequest::Fields{});
    auto slow = Send(Method::GET, "/hang", NetRequest::Fields{});
    auto res = std::make_shared<NetAsyncResult>();
    // Goes past Send, which can only address the test server; this one needs a port where nothing
    // listens.
    runner->StartRoutine(NetRequest::Request(Method::GET, "http://127.0.0.1:1/none", NetRequest::Fields{}, {}, res));
    ASSERT_TRUE(h.RunUntil([res] { return res->isDone(); }));
    for (auto& r : {status, slow, res}) {
        EXPECT_TRUE(r->isNetworkError());
        EXPECT_EQ(r->text(), "");
    }
    EXPECT_EQ(h.log.Count("Http Request: "), 3);  // one attempt each
}

}  // namespace
