// The PIX sub-pages of Itaú, Bradesco CNAB 240 and Sofisa and the PIX panel of Banrisul: the kind
// of key limits what the key takes, the key is checked on leaving it, the QR-code text must be a
// PIX payload; on Banrisul a key kind locks the supplier account, bank data unlock it.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "payment_modalities/ChavePix.h"
#include "shell/U_FuncoesTela.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace zorva {

namespace {

// One row joins the control names of one PIX form, so a handler that gets one control as Sender
// can find the others of the same form through ControlesDoNome.
struct ControlesPix {
    const char* tipo;
    const char* chave;
    const char* qrcode; // none on the Banrisul panel
    // When true, a click on a kind button clears CHAVE_PIX while the row is being edited; only the
    // cxTipoChave row asks for it.
    bool esvaziaAoMudar;
};

const ControlesPix kControlesPix[] = {
    {"cxTipoChave", "memoChave", "memoQRCode", true},
    {"cxDBRG_tipo_chave_pix", "DBM_chave_pix", "DBM_pix_qrcode", false},
    {"ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix", "edt_sofisa_pix_qrcode", false},
    {"ckb_Banrisul_tipo_chave_pix", "edt_Banrisul_chave_pix", "", false},
};

// Matches the name of any control in a row and returns a pointer into the static table, so nobody
// frees it. An unknown name gives nullptr, which callers must test.
const ControlesPix* ControlesDoNome(const QString& nome)
{
    for (const ControlesPix& c : kControlesPix)
        if (nome == QLatin1String(c.tipo) || nome == QLatin1String(c.chave)
            || (*c.qrcode && nome == QLatin1String(c.qrcode)))
            return &c;
    return nullptr;
}

// The key may sit in a memo or in a line edit; any other control, or null, reads as empty text.
QString TextoDe(QObject* controle)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(controle))
        return memo->toPlainText();
    if (auto* edit = qobject_cast<QLineEdit*>(controle))
        return edit->text();
    return {};
}

void DefineTexto(QObject* controle, const QString& texto)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(controle)) {
        memo->setPlainText(texto);
        // setPlainText leaves the cursor at the start, and the next typed character has to land
        // after the text.
        memo->moveCursor(QTextCursor::End);
    } else if (auto* edit = qobject_cast<QLineEdit*>(controle)) {
        edit->setText(texto);
        edit->setCursorPosition(int(texto.size()));
    }
}

// Shows the message and then throws ui::Abort, so nothing after a call to it runs and callers need
// no return.
[[noreturn]] void Recusa(const QString& mensagem)
{
    ui::MessageDlg(mensagem, ui::mtError, ui::mbOK);
    throw ui::Abort();
}

} // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::ligaPix(QWidget* tipo)
{
    const ControlesPix* c = ControlesDoNome(tipo->objectName());
    if (!c)
        return;
    auto* grupo = static_cast<ui::TRadioGroup*>(tipo);
    grupo->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::TipoChavePixChange);
    // Only a kind the user picks empties the Itaú key; a row shown keeps its key.
    if (c->esvaziaAoMudar)
        for (int i = 0; i < grupo->Items().size(); ++i)
            connect(grupo->Buttons(i), &QRadioButton::clicked, this, [this] {
                // The column may only be written while the row is in an editing state; a click at
                // any other time leaves the key as it is.
                if (editando())
                    F("CHAVE_PIX").Clear();
            });
    if (auto* chave = dynamic_cast<ui::TControl*>(controle(QLatin1String(c->chave)))) {
        chave->OnKeyPress = [this](QObject* Sender, QChar& Key) { ChavePixKeyPress(Sender, Key); };
        chave->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::DBM_chave_pixExit);
    }
    if (*c->qrcode)
        if (auto* qrcode = dynamic_cast<ui::TControl*>(controle(QLatin1String(c->qrcode))))
            qrcode->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::QRCodePixExit);
    if (QLatin1String(c->tipo) == QLatin1String("ckb_Banrisul_tipo_chave_pix"))
        grupo->OnClick = [this](QObject* Sender) {
            // This handler replaces the OnClick set above, so it has to refresh the length limit
            // itself before it locks or unlocks the account.
            TipoChavePixChange(Sender);
            ckb_Banrisul_tipo_chave_pixClick(Sender);
        };
}

// Gives -1 for a key control whose kind has not been through TipoChavePixChange yet;
// ChavePixKeyPress takes a negative value as no limit.
int TF_Titulo_Pagar_Detalhe_Modalidade::LimiteChavePixDe(const QString& chave) const
{
    return limitesPix_.value(chave, -1);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoChavePixChange(QObject* Sender)
{
    auto* grupo = qobject_cast<ui::TRadioGroup*>(Sender);
    const ControlesPix* c = grupo ? ControlesDoNome(grupo->objectName()) : nullptr;
    if (!c)
        return;
    const int limite = LimiteChavePix(TipoChavePixDoCodigo(grupo->Value()));
    // The limit is kept per key control because only a QLineEdit gets setMaxLength below; for a
    // memo, ChavePixKeyPress enforces it from this map.
    limitesPix_[QLatin1String(c->chave)] = limite;
    if (auto* edit = qobject_cast<QLineEdit*>(controle(QLatin1String(c->chave))))
        edit->setMaxLength(limite);
}

// Filters one typed character before the control inserts it: a Key set to null is dropped, a Key
// left alone goes in.
void TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixKeyPress(QObject* Sender, QChar& Key)
{
    const ControlesPix* c = ControlesDoNome(Sender->objectName());
    if (!c || Key.isNull())
        return;
    const TipoChavePix tipo = TipoChavePixDoCodigo(controle<ui::TRadioGroup>(QLatin1String(c->tipo))->Value());
    // Character 8 is backspace; it must pass before the digit and limit tests, or a full key could
    // not be shortened.
    if (Key == QChar(8))
        return;
    const QString atual = TextoDe(Sender);
    const bool digito = Key >= u'0' && Key <= u'9';
    if ((tipo == TipoChavePix::Telefone || tipo == TipoChavePix::CpfCnpj) && !digito) {
        Key = QChar();
        return;
    }
    const QString depois = DigitaChavePix(tipo, atual, Key);
    const int limite = LimiteChavePixDe(QLatin1String(c->chave));
    // An unchanged text means the kind does not accept the character. The limit counts the text
    // before the key, so with a limit of 14 the 14th character goes in and the 15th is dropped.
    if (depois == atual || (limite >= 0 && atual.size() >= limite)) {
        Key = QChar();
        return;
    }
    // The phone prefix goes in front of the first digit before the new one is inserted.
    if (depois.size() == atual.size() + 4)
        DefineTexto(Sender, depois.chopped(1));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBM_chave_pixExit(QObject*)
{
    if (!MainTable || !MainTable->Active())
        return;
    // The check reads the row's columns, not the control, so what was typed must already have
    // reached the row.
    const VerificacaoChavePix v = VerificaChavePix(TipoChavePixDoCodigo(S("TIPO_CHAVE")), S("CHAVE_PIX"));
    if (!v.erro.isEmpty())
        Recusa(v.erro);
    // The checked form is written back only if it differs from the stored key, which spares an
    // unchanged row a needless write.
    if (editando() && !S("CHAVE_PIX").isEmpty() && S("CHAVE_PIX") != v.chave)
        F("CHAVE_PIX").SetAsString(v.chave);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::QRCodePixExit(QObject*)
{
    if (!MainTable || !MainTable->Active() || S("PIX_QRCODE").trimmed().isEmpty())
        return;
    // Only success or the error text matters here; the parsed payload is dropped, and blank text
    // never gets this far.
    QRCodePix qrcode;
    QString erro;
    if (!LeQRCodePix(S("PIX_QRCODE"), qrcode, erro))
        Recusa(erro);
}

// Looks the group up itself, so it can also be called directly, as PreparaCamposBanrisul does,
// whatever the argument.
void TF_Titulo_Pagar_Detalhe_Modalidade::ckb_Banrisul_tipo_chave_pixClick(QObject*)
{
    auto* grupo = controle<ui::TRadioGroup>(QStringLiteral("ckb_Banrisul_tipo_chave_pix"));
    // Items 0 to 3 lock the account. With no choice (-1), a later item or a disabled group, the
    // bank fields stay editable.
    const bool porChave = grupo->isEnabled() && grupo->ItemIndex() >= 0 && grupo->ItemIndex() <= 3;
    for (const char* nome : {"edtBanrisulBancoFornecedor", "edtBanrisulAgenciaFornecedor",
                             "edtBanrisulDigitoAgenciaFornecedor", "edtBanrisulContaCorrenteFornecedor",
                             "edtBanrisulDigitoContaCorrenteFornecedor"})
        if (QWidget* c = controle(QLatin1String(nome)))
            DefineControleEditavel(c, !porChave);
    habilitado(QStringLiteral("btnBanrisulBancoFornecedor"), !porChave);
}

} // namespace zorva
