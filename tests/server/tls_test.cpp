#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "base/durable_file.h"
#include "server/backend_fixture.h"

namespace zv::server::testing {
namespace {

// A self-signed certificate for 127.0.0.1, written as PEM files.
struct Certificate {
    std::filesystem::path certificate;
    std::filesystem::path key;
};

Certificate MakeCertificate(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1,
                               -1, 0);
    X509_set_issuer_name(cert, subject);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    X509_sign(cert, key, EVP_sha256());
    Certificate files{folder / (name + ".crt"), folder / (name + ".key")};
    FILE* out = std::fopen(files.certificate.c_str(), "w");
    PEM_write_X509(out, cert);
    std::fclose(out);
    out = std::fopen(files.key.c_str(), "w");
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(key);
    return files;
}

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
    for (const auto& ca : {std::optional<std::filesystem::path>(), std::optional(stranger.certificate)}) {
        const auto refused = fetch(ca, document);
        EXPECT_EQ(refused.outcome, net::HttpOutcome::Failed);
        EXPECT_FALSE(refused.error.empty());
    }
    // Plain http to the TLS port gets no answer.
    std::string plain = document;
    plain.replace(0, 5, "http");
    EXPECT_NE(fetch(real.certificate, plain).status, 200);
    backend.reset();
    std::filesystem::remove_all(folder);
}

TEST(TlsTest, MissingCertificateFilesStopTheStart) {
    const auto folder = FreshFolder("tls");
    BackendOptions options = OptionsFor(folder / "data");
    options.tlsCertificate = folder / "none.crt";
    options.tlsPrivateKey = folder / "none.key";
    auto started = Backend::Start(options);
    ASSERT_TRUE(std::holds_alternative<std::string>(started));
    EXPECT_NE(std::get<std::string>(started).find("certificate"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zv::server::testing
