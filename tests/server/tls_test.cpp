/*
 * Starts a backend with a freshly made certificate and fetches one document from it under
 * different trust settings. Only a client that is given the backend's own certificate as its CA
 * file may get the document. A second test checks that a start with missing certificate files ends
 * in an error message instead of a running backend.
 */
#include "base/durable_file.h"
#include "server/backend_fixture.h"
#include "server/test_certificate.h"

namespace zv::server::testing {
namespace {

TEST(TlsTest, TheRightCertificateIsTrustedAndAnyOtherRefused) {
    const auto folder = FreshFolder("tls");
    const Certificate real = MakeCertificate(folder / "certs", "backend");
    const Certificate stranger = MakeCertificate(folder / "certs", "stranger");
    BackendOptions options = OptionsFor(folder / "data");
    options.tlsCertificate = real.certificate;
    options.tlsPrivateKey = real.key;
    auto backend = StartOrFail(options);
    ASSERT_TRUE(backend);
    ASSERT_TRUE(backend->Url().starts_with("https://127.0.0.1:"));

    SteadyClock clock;
    // Makes a new client per fetch, so no connection or trust setting carries over. The loop polls
    // until the callback has filled the result or kTransferBound has passed; on a timeout the
    // caller gets a default HttpResult.
    const auto fetch = [&](std::optional<std::filesystem::path> ca, const std::string& url) {
        net::HttpClient client(clock, {.caFile = ca});
        std::optional<net::HttpResult> result;
        client.Send({.url = url}, [&](net::HttpResult r) { result = std::move(r); });
        const auto until = std::chrono::steady_clock::now() + kTransferBound;
        while (!result && std::chrono::steady_clock::now() < until) {
            client.Poll();
            std::this_thread::yield();
        }
        return result.value_or(net::HttpResult{});
    };
    const std::string document = backend->Url() + "/cn-android.json";
    const auto trusted = fetch(real.certificate, document);
    EXPECT_EQ(trusted.outcome, net::HttpOutcome::Response) << trusted.error;
    EXPECT_EQ(trusted.status, 200);
    // The first round passes no CA file, leaving the default trust, which does not know a
    // self-signed certificate. The second trusts a certificate that is well formed but did not
    // sign the backend's.
    for (const auto& ca : {std::optional<std::filesystem::path>(), std::optional(stranger.certificate)}) {
        const auto refused = fetch(ca, document);
        EXPECT_EQ(refused.outcome, net::HttpOutcome::Failed);
        EXPECT_FALSE(refused.error.empty());
    }
    // Plain http to the TLS port gets no answer.
    std::string plain = document;
    // Replaces the five letters of "https" and keeps the port, so the request reaches the TLS
    // listener in plain text.
    plain.replace(0, 5, "http");
    EXPECT_NE(fetch(real.certificate, plain).status, 200);
    // The backend goes before the folder, because its data directory lies inside it.
    backend.reset();
    std::filesystem::remove_all(folder);
}

TEST(TlsTest, MissingCertificateFilesStopTheStart) {
    const auto folder = FreshFolder("tls");
    BackendOptions options = OptionsFor(folder / "data");
    options.tlsCertificate = folder / "none.crt";
    options.tlsPrivateKey = folder / "none.key";
    auto started = Backend::Start(options);
    // Start returns either a backend or a text saying why there is none, and that text must
    // mention the certificate.
    ASSERT_TRUE(std::holds_alternative<std::string>(started));
    EXPECT_NE(std::get<std::string>(started).find("certificate"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zv::server::testing
