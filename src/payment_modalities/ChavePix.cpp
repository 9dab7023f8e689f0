#include "ChavePix.h"

#include "cce/U_CartaCorrecaoEletronicaDetalheCTeItem/Apoio.h"
#include "shell/U_Rotinas.h"

#include <QRegularExpression>

namespace zorva {

namespace {

const QString kFavorVerificar = QStringLiteral("\r\nFavor verificar.");

bool SoDigitos(const QString& texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return !texto.isEmpty();
}

VerificacaoChavePix Recusa(const QString& mensagem)
{
    return {mensagem + kFavorVerificar, {}};
}

} // namespace

TipoChavePix TipoChavePixDoCodigo(const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (c == QStringLiteral("01"))
        return TipoChavePix::Telefone;
    if (c == QStringLiteral("02"))
        return TipoChavePix::Email;
    if (c == QStringLiteral("03"))
        return TipoChavePix::CpfCnpj;
    if (c == QStringLiteral("04"))
        return TipoChavePix::Aleatoria;
    if (c == QStringLiteral("05"))
        return TipoChavePix::DadosBancarios;
    return TipoChavePix::Nenhum;
}

int LimiteChavePix(TipoChavePix tipo)
{
    switch (tipo) {
    case TipoChavePix::Telefone:
    case TipoChavePix::CpfCnpj:
        return 14;
    case TipoChavePix::Email:
        return 77;
    default:
        return 36;
    }
}

QString DigitaChavePix(TipoChavePix tipo, const QString& chave, QChar tecla)
{
    if (tecla == QChar(8)) {
        const QString menos = chave.left(chave.size() - 1);
        // The country prefix put before a phone's first digit goes with that digit.
        if (tipo == TipoChavePix::Telefone && QStringLiteral("+55").startsWith(menos))
            return QString();
        return menos;
    }
    const bool digito = tecla >= u'0' && tecla <= u'9';
    if ((tipo == TipoChavePix::Telefone || tipo == TipoChavePix::CpfCnpj) && !digito)
        return chave;
    QString texto = chave;
    if (tipo == TipoChavePix::Telefone && texto.size() == 1 && texto[0] >= u'0' && texto[0] <= u'9')
        texto = QStringLiteral("+55") + texto;
    if (texto.size() >= LimiteChavePix(tipo))
        return chave;
    return texto + tecla;
}

VerificacaoChavePix VerificaChavePix(TipoChavePix tipo, const QString& chave)
{
    const QString texto = chave.trimmed();
    if (texto.isEmpty())
        return {{}, chave};
    switch (tipo) {
    case TipoChavePix::Email: {
        static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
        if (!texto.contains(u'@') || texto.size() > LimiteChavePix(tipo) || !email.match(texto).hasMatch())
            return Recusa(QStringLiteral("O padrão do Tipo Chave E-mail está incorreto"));
        return {{}, texto.toLower()};
    }
    case TipoChavePix::CpfCnpj:
        if (texto.size() != 11 && texto.size() != 14)
            return Recusa(QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!"));
        if (!SoDigitos(texto) || (texto.size() == 11 ? !cce_item::cpfValido(texto) : !TCheckCGC::IsValid(texto)))
            return Recusa(QStringLiteral("Tipo Chave CPF/CNPJ com dígito verificador inválido!"));
        return {{}, texto};
    case TipoChavePix::Telefone: {
        static const QRegularExpression telefone(QStringLiteral("^\\+55[1-9][0-9]{9,10}$"));
        if (!telefone.match(texto).hasMatch())
            return Recusa(QStringLiteral("Tipo Chave Telefone precisa conter +55, DDD e número!"));
        return {{}, texto};
    }
    case TipoChavePix::Aleatoria: {
        static const QRegularExpression uuid(QStringLiteral(
            "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
            QRegularExpression::CaseInsensitiveOption);
        if (!uuid.match(texto).hasMatch())
            return Recusa(QStringLiteral("Tipo Chave Aleatória precisa estar no formato "
                                         "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx!"));
        return {{}, texto.toLower()};
    }
    default:
        return {{}, chave.toUpper()};
    }
}

QString CrcQRCodePix(const QByteArray& dados)
{
    quint16 crc = 0xFFFF;
    for (const char c : dados) {
        crc ^= quint16(quint8(c)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

namespace {

// The id-length-value fields of an EMV payload: two digits of id, two of length, the value.
bool CampoTlv(const QString& texto, qsizetype& pos, QString& id, QString& valor)
{
    if (pos + 4 > texto.size())
        return false;
    id = texto.mid(pos, 2);
    const QString tamanho = texto.mid(pos + 2, 2);
    if (!SoDigitos(id) || !SoDigitos(tamanho))
        return false;
    const int n = tamanho.toInt();
    if (pos + 4 + n > texto.size())
        return false;
    valor = texto.mid(pos + 4, n);
    pos += 4 + n;
    return true;
}

} // namespace

bool LeQRCodePix(const QString& texto, QRCodePix& qrcode, QString& erro)
{
    qrcode = {};
    const QString t = texto.trimmed();
    const auto falha = [&erro](const QString& motivo) {
        erro = QStringLiteral("O texto do QR Code PIX está incorreto (") + motivo + QStringLiteral(")") + kFavorVerificar;
        return false;
    };
    if (!t.startsWith(QStringLiteral("000201")))
        return falha(QStringLiteral("formato"));
    bool temConta = false;
    bool temCrc = false;
    qsizetype pos = 0;
    while (pos < t.size()) {
        const qsizetype inicio = pos;
        QString id, valor;
        if (!CampoTlv(t, pos, id, valor))
            return falha(QStringLiteral("campo"));
        if (id == QStringLiteral("26")) {
            qsizetype sub = 0;
            QString sid, svalor;
            bool gui = false;
            while (sub < valor.size()) {
                if (!CampoTlv(valor, sub, sid, svalor))
                    return falha(QStringLiteral("conta"));
                if (sid == QStringLiteral("00"))
                    gui = svalor.compare(QStringLiteral("br.gov.bcb.pix"), Qt::CaseInsensitive) == 0;
                else if (sid == QStringLiteral("01"))
                    qrcode.chave = svalor;
            }
            temConta = gui;
        } else if (id == QStringLiteral("54")) {
            qrcode.valor = valor;
        } else if (id == QStringLiteral("59")) {
            qrcode.nome = valor;
        } else if (id == QStringLiteral("60")) {
            qrcode.cidade = valor;
        } else if (id == QStringLiteral("63")) {
            if (pos != t.size() || valor.size() != 4)
                return falha(QStringLiteral("CRC"));
            if (CrcQRCodePix(t.left(inicio + 4).toUtf8()) != valor.toUpper())
                return falha(QStringLiteral("CRC"));
            temCrc = true;
        }
    }
    if (!temConta)
        return falha(QStringLiteral("conta"));
    if (!temCrc)
        return falha(QStringLiteral("CRC"));
    erro.clear();
    return true;
}

} // namespace zorva
