#include "CodigoBarrasArrecadacao.h"

#include "shell/U_Rotinas.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

QDateTime VencimentoDoCodigo(const QString& codigo, const QDateTime& emissao)
{
    const QString trecho = codigo.mid(codigo.mid(1, 1) == QStringLiteral("6") ? 23 : 19).left(8);
    if (trecho.size() < 8 || !SoDigitos(trecho))
        return {};
    const QDate data(trecho.left(4).toInt(), trecho.mid(4, 2).toInt(), trecho.mid(6, 2).toInt());
    if (!data.isValid())
        return {};
    if (emissao.isValid() && data < emissao.date())
        return {};
    return QDateTime(data, QTime(0, 0));
}

} // namespace

bool SoDigitos(const QString& texto)
{
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int ModuloCodBar(const QString& codigo)
{
    const QChar identificador = codigo.size() > 2 ? codigo[2] : QChar();
    return identificador == u'6' || identificador == u'7' ? 10 : 11;
}

int DigitoBlocoCodBar(const QString& bloco, int modulo)
{
    return DigitoModulo(bloco.left(11), modulo);
}

AnaliseCodBarFEBRABAN AnalisaCodBarFEBRABAN(const QString& codigo, const QDateTime& emissao)
{
    AnaliseCodBarFEBRABAN analise;
    if (codigo.size() != 44) {
        analise.falha = FalhaCodBarFEBRABAN::Quantidade;
        return analise;
    }
    if (!SoDigitos(codigo)) {
        analise.falha = FalhaCodBarFEBRABAN::NaoNumerico;
        return analise;
    }
    const int modulo = ModuloCodBar(codigo);
    if (DigitoModulo(codigo.left(3) + codigo.mid(4), modulo) != codigo[3].digitValue()) {
        analise.falha = FalhaCodBarFEBRABAN::Digito;
        return analise;
    }
    TCodBarFEBRABAN& r = analise.codigo;
    r.codigoBarra = codigo;
    QString* blocos[] = {&r.linhaDigitavelBloco1, &r.linhaDigitavelBloco2, &r.linhaDigitavelBloco3,
                         &r.linhaDigitavelBloco4};
    for (int n = 0; n < 4; ++n) {
        const QString bloco = codigo.mid(11 * n, 11);
        *blocos[n] = bloco + QString::number(DigitoBlocoCodBar(bloco, modulo));
    }
    r.Valor = codigo.mid(4, 11).toLongLong() / 100.0;
    r.DataVencimento = VencimentoDoCodigo(codigo, emissao);
    return analise;
}

QString MensagemFalhaCodBar(FalhaCodBarFEBRABAN falha)
{
    switch (falha) {
    case FalhaCodBarFEBRABAN::Quantidade:
        return QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!");
    case FalhaCodBarFEBRABAN::NaoNumerico:
        return QStringLiteral("Atenção! O Código de Barra deve conter somente dígitos!");
    case FalhaCodBarFEBRABAN::Digito:
        return QStringLiteral("Atenção! Dígito Verificador não confere!");
    case FalhaCodBarFEBRABAN::Nenhuma:
        break;
    }
    return {};
}

TCodBarFEBRABAN DecompoeCodBarFEBRABAN(const QString& codigo, const QDateTime& emissao)
{
    const AnaliseCodBarFEBRABAN analise = AnalisaCodBarFEBRABAN(codigo, emissao);
    if (analise.falha != FalhaCodBarFEBRABAN::Nenhuma) {
        ui::MessageDlg(MensagemFalhaCodBar(analise.falha), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    return analise.codigo;
}

bool TemVencimentoCodBar(const QString& codigo, const QDateTime& emissao)
{
    return codigo.size() == 44 && VencimentoDoCodigo(codigo, emissao).isValid();
}

} // namespace zorva
