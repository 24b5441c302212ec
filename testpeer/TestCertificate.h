#pragma once
#include <string>

namespace testpeer {

// A fresh self-signed certificate for 127.0.0.1 and localhost (EC P-256), written as PEM files
// into a folder, so that a loopback HTTPS server can present it and a client can trust it.
class TestCertificate {
public:
    // Writes "<name>.crt" and "<name>.key" into the folder (created when missing).
    static bool Generate(const std::string& folder, const std::string& name, TestCertificate& out);

    std::string m_CertificateFile;
    std::string m_KeyFile;
    // The certificate's public key as upper-case hexadecimal text (the encoded point).
    std::string m_PublicKeyHex;
};

}  // namespace testpeer
