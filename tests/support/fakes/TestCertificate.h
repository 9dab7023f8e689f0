#pragma once
// A throw-away TLS identity for fake servers: a self-signed certificate for 127.0.0.1 and localhost
// and its private key, made with OpenSSL when the test runs and written as PEM files. Trusting the
// certificate file is all a client needs to pass the certificate and host-name checks.
#include <QString>

namespace zorva::fakes {

class TestCertificate {
public:
    // Writes cert.pem and key.pem into dir (which must exist). Throws std::runtime_error on failure.
    explicit TestCertificate(const QString& dir);

    const QString& certificateFile() const { return certificateFile_; }
    const QString& keyFile() const { return keyFile_; }

private:
    QString certificateFile_;
    QString keyFile_;
};

} // namespace zorva::fakes
