// A self-signed certificate for 127.0.0.1 and localhost, made for one test and written as PEM files.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

namespace zv::server::testing {

struct Certificate {
    // Both files stay on disk after the call; whoever passed the folder removes it.
    std::filesystem::path certificate;
    std::filesystem::path key;
};

// The name becomes both the common name and the base of the file names, so two certificates can
// share a folder if their names differ.
inline Certificate MakeCertificate(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The field counts from zero, so 2 means version 3, the one that may carry extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago to an hour ahead, which leaves room for small clock differences.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1,
                               -1, 0);
    // Issuer equal to subject makes it self-issued. The name is copied, so the common name must be
    // added before this.
    X509_set_issuer_name(cert, subject);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // Clients match an address against the IP entry, not the common name; CA:TRUE lets the
    // certificate serve as its own trust anchor.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(cert, extension, -1);
        // X509_add_ext stores a copy, so this one must still be freed.
        X509_EXTENSION_free(extension);
    }
    // The signature covers the fields and extensions, so it comes after all of them.
    X509_sign(cert, key, EVP_sha256());
    Certificate files{folder / (name + ".crt"), folder / (name + ".key")};
    FILE* out = std::fopen(files.certificate.c_str(), "w");
    PEM_write_X509(out, cert);
    std::fclose(out);
    out = std::fopen(files.key.c_str(), "w");
    // With no cipher given, the key is written unencrypted and can be read without a passphrase.
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(key);
    return files;
}

}  // namespace zv::server::testing
