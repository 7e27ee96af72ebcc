/*
 * Runs the client against a small echo server on the loopback address and checks the events it
 * gives back. The server handles a single connection on its own thread, while the test thread
 * sends, polls and compares. Events arrive in order: first the opening, then messages, and at last
 * a close or an error. Two tests need no server: one for addresses that are refused, one for a
 * port where nobody listens.
 */
#include "engine/net/websocket_client.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zv::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

// A one-connection echo server on a free loopback port; "big" answers with a message too large for the client.
class EchoServer {
public:
    // Port 0 lets the system pick a free one. The acceptor is already listening before the thread
    // starts, so Url() is valid at once and a client may connect before Serve reaches its accept.
    EchoServer() : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        port_ = acceptor_.local_endpoint().port();
        thread_ = std::thread([this] { Serve(); });
    }
    ~EchoServer() {
        beast::error_code ec;
        acceptor_.close(ec);
        // Serve uses the members of this object, so it must have returned before they are
        // destroyed.
        thread_.join();
    }
    [[nodiscard]] std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/battle"; }
    // Written on the server's thread before it answers the handshake, so read it only after the
    // client has reported the opening.
    std::string seenAuthorization;

private:
    void Serve() {
        beast::error_code ec;
        tcp::socket socket(io_);
        acceptor_.accept(socket, ec);
        if (ec) return;
        beast::websocket::stream<tcp::socket> ws(std::move(socket));
        beast::http::request<beast::http::string_body> request;
        beast::flat_buffer buffer;
        // Reads the upgrade request by hand to get at its headers; the accept below then finishes
        // the handshake from that request instead of reading one itself.
        beast::http::read(ws.next_layer(), buffer, request, ec);
        if (ec) return;
        seenAuthorization = std::string(request[beast::http::field::authorization]);
        ws.accept(request, ec);
        while (!ec) {
            beast::flat_buffer message;
            ws.read(message, ec);
            if (ec) break;
            std::string text = beast::buffers_to_string(message.data());
            // 65536 bytes, 64 times the limit that the test for large messages sets.
            if (text == "big") text.assign(64 * 1024, 'x');
            ws.text(true);
            ws.write(asio::buffer(text), ec);
        }
    }

    asio::io_context io_;
    tcp::acceptor acceptor_;
    unsigned short port_ = 0;
    std::thread thread_;
};

// Polls until `want` events arrived; the connection is a real thread, so this spins rather than sleeps.
std::vector<WsEvent> PollFor(WebSocketClient& client, size_t want) {
    std::vector<WsEvent> all;
    // After ten seconds it returns what it has, so callers must check the count. It can also
    // return more than `want`, as one Poll may give several events.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (all.size() < want && std::chrono::steady_clock::now() < give_up) {
        for (auto& e : client.Poll()) all.push_back(std::move(e));
        std::this_thread::yield();
    }
    return all;
}

TEST(WebSocketTest, ConnectsSendsWithHeadersAndReceivesInOrder) {
    EchoServer server;
    WebSocketClient client;
    client.Connect({.url = server.Url(), .headers = {{"Authorization", "Bearer token-123"}}});
    // Sent without waiting for the opening: the client has to keep the texts and send them in this
    // order once connected.
    client.SendText("first");
    client.SendText("second");
    auto events = PollFor(client, 3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<WsOpened>(events[0]));
    EXPECT_EQ(std::get<WsMessage>(events[1]).data, "first");
    EXPECT_EQ(std::get<WsMessage>(events[2]).data, "second");
    EXPECT_EQ(server.seenAuthorization, "Bearer token-123");
    EXPECT_TRUE(client.IsOpen());
    client.Close();
    auto closed = PollFor(client, 1);
    ASSERT_FALSE(closed.empty());
    EXPECT_TRUE(std::holds_alternative<WsClosed>(closed.back()));
}

TEST(WebSocketTest, AMessageOverTheLimitEndsTheConnectionWithAnError) {
    EchoServer server;
    WebSocketClient client;
    client.Connect({.url = server.Url(), .maxMessageBytes = 1024});
    client.SendText("big");
    auto events = PollFor(client, 2);
    ASSERT_GE(events.size(), 2u);
    // The opening comes first as event 0, since the limit concerns messages and not the handshake.
    EXPECT_TRUE(std::holds_alternative<WsError>(events[1]));
    EXPECT_FALSE(client.IsOpen());
}

TEST(WebSocketTest, AddressesThatAreNotAllowed) {
    EXPECT_FALSE(WebSocketClient::AddressProblem("ws://127.0.0.1:9000/x"));
    EXPECT_FALSE(WebSocketClient::AddressProblem("wss://battle.example.org/x"));
    // In turn: unencrypted to a host that is not loopback, a wrong scheme, a port above 65535, no
    // host, and a space in the path.
    for (const char* bad : {"ws://battle.example.org/x", "http://127.0.0.1/", "ws://127.0.0.1:99999/", "ws:///x",
                            "ws://127.0.0.1/a b"}) {
        EXPECT_TRUE(WebSocketClient::AddressProblem(bad)) << bad;
    }
    WebSocketClient client;
    client.Connect({.url = "ws://battle.example.org/x"});
    // One Poll without waiting is enough, because a refused address gives its error within
    // Connect.
    auto events = client.Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<WsError>(events[0]));
}

TEST(WebSocketTest, NoServerGivesAnError) {
    WebSocketClient client;
    // A port that was free a moment ago: nobody listens there.
    unsigned short port = 0;
    {
        // The inner block closes the probe before the client connects; still open, it would take
        // the connection.
        asio::io_context io;
        tcp::acceptor probe(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        port = probe.local_endpoint().port();
    }
    client.Connect({.url = "ws://127.0.0.1:" + std::to_string(port) + "/"});
    auto events = PollFor(client, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<WsError>(events[0]));
}

}  // namespace
}  // namespace zv::net
