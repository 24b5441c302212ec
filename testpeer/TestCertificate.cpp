/*
 * Creates a key pair and a certificate signed with that same key, then writes both as PEM files
 * and returns the public key as hexadecimal text. Generate() fills in the certificate's fields and
 * extensions first and signs last, because the signature covers them all. OpenSSL objects and
 * files are held by smart pointers, so the early returns release them.
 */
#include "testpeer/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace testpeer {

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen() never reaches fclose().
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

bool AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Subject and issuer are the same certificate, as it signs itself.
    X509V3_set_ctx(&ctx, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (extension == nullptr) {
        return false;
    }
    bool ok = X509_add_ext(certificate, extension, -1) == 1;
    // X509_add_ext() stores a copy, so the original is freed here whether or not the call
    // succeeded.
    X509_EXTENSION_free(extension);
    return ok;
}

}  // namespace

bool TestCertificate::Generate(const std::string& folder, const std::string& name,
                               TestCertificate& out) {
    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows up below when
    // the files fail to open.
    std::filesystem::create_directories(folder, ec);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    if (!key || !certificate) {
        return false;
    }
    X509* cert = certificate.get();
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from one hour ago, which tolerates a slightly slow clock, until 24 hours from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key.get());
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, subject);
    // Clients match an address against the subject alternative name, so the IP has to be listed
    // there. CA:TRUE lets the certificate act as its own trust anchor.
    if (!AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") ||
        !AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE") ||
        X509_sign(cert, key.get(), EVP_sha256()) == 0) {
        return false;
    }

    out.m_CertificateFile = folder + "/" + name + ".crt";
    out.m_KeyFile = folder + "/" + name + ".key";
    std::unique_ptr<FILE, FileCloser> certOut(std::fopen(out.m_CertificateFile.c_str(), "wb"));
    std::unique_ptr<FILE, FileCloser> keyOut(std::fopen(out.m_KeyFile.c_str(), "wb"));
    // With no cipher and no passphrase given, the key is written unencrypted, so the server can
    // load it without a prompt.
    if (!certOut || !keyOut || PEM_write_X509(certOut.get(), cert) != 1 ||
        PEM_write_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        return false;
    }

    unsigned char* point = nullptr;
    // Given a null pointer, OpenSSL allocates the buffer itself, and it has to be released with
    // OPENSSL_free().
    int length = i2d_PublicKey(key.get(), &point);
    if (length <= 0) {
        return false;
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.m_PublicKeyHex.clear();
    for (int i = 0; i < length; ++i) {
        // High half first, two digits per byte: 0x04 becomes "04".
        out.m_PublicKeyHex += kDigits[point[i] >> 4];
        out.m_PublicKeyHex += kDigits[point[i] & 15];
    }
    OPENSSL_free(point);
    return true;
}

}  // namespace testpeer
