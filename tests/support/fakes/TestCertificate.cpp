#include "TestCertificate.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace zorva::fakes {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using File = std::unique_ptr<BIO, decltype(&BIO_free)>;

void check(bool ok, const char* step)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + step + " failed");
}

void addExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, value);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

void setRandomSerial(X509* cert)
{
    unsigned char bytes[8];
    check(RAND_bytes(bytes, sizeof bytes) == 1, "serial number");
    bytes[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(bytes, sizeof bytes, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert));
    BN_free(number);
}

Certificate selfSigned(EVP_PKEY* key)
{
    Certificate cert(X509_new(), &X509_free);
    check(cert != nullptr, "X509_new");
    X509_set_version(cert.get(), 2);
    setRandomSerial(cert.get());
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert.get(), NID_subject_key_identifier, "hash");
    addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    check(X509_sign(cert.get(), key, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

File openForWriting(const QString& path)
{
    File file(BIO_new_file(QFile::encodeName(path).constData(), "w"), &BIO_free);
    check(file != nullptr, "opening a PEM file");
    return file;
}

} // namespace

TestCertificate::TestCertificate(const QString& dir)
    : certificateFile_(QDir(dir).filePath(QStringLiteral("cert.pem"))),
      keyFile_(QDir(dir).filePath(QStringLiteral("key.pem")))
{
    Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    check(key != nullptr, "key generation");
    const Certificate cert = selfSigned(key.get());
    check(PEM_write_bio_X509(openForWriting(certificateFile_).get(), cert.get()) == 1, "writing the certificate");
    check(PEM_write_bio_PrivateKey(openForWriting(keyFile_).get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "writing the key");
}

} // namespace zorva::fakes
