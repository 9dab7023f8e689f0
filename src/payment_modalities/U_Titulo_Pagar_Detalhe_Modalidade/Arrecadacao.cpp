// The utility and tax bar-code sub-pages: the code or its four blocks, checked and split into
// the modality's columns, with the due date and value it carries.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "payment_modalities/CodigoBarrasArrecadacao.h"
#include "payment_modalities/TabelasModalidade.h"
#include "cte/DialogosCte.h"
#include "cte/LinhasCte.h"
#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace zorva {

// The utility and tax bar-code sub-page of a bank and its controls.
struct TF_Titulo_Pagar_Detalhe_Modalidade::Arrecadacao {
    qint64 banco;
    const char* aba;
    const char* layout;
    const char* codigo;
    const char* blocos[4];
    const char* vencimento;
    const char* valor;
    const char* limpa;       // empties the four blocks
    const char* limpaCodigo; // empties the bar code
};

namespace {

using Arrecadacao = TF_Titulo_Pagar_Detalhe_Modalidade::Arrecadacao;

const Arrecadacao kArrecadacao[] = {
    {33, "TabContasTributosComCodigoBarrasSantander", "rgTipoLayoutSantanderCtaTriComCodigoBarra",
     "edtCodBarraSantanderCtaTriComCodigoBarra",
     {"edtLinDig1SantanderCtaTriComCodigoBarra", "edtLinDig2SantanderCtaTriComCodigoBarra",
      "edtLinDig3SantanderCtaTriComCodigoBarra", "edtLinDig4SantanderCtaTriComCodigoBarra"},
     "edtDataVencimentoSantanderCtaTriComCodigoBarra", "edtValorSantanderCtaTriComCodigoBarra", "SpeedButton28",
     "SpeedButton24"},
    {41, "tabBanrisulContasTributosComCodigoBarras", "RdGTipoLayoutTributosBanrisul",
     "EdtCodBarraBanrisulCtaTriComCodigoBarra",
     {"EdtLinDig1BanrisulCtaTriComCodigoBarra", "edtLinDig2BanrisulCtaTriComCodigoBarra",
      "edtLinDig3BanrisulCtaTriComCodigoBarra", "edtLinDig4BanrisulCtaTriComCodigoBarra"},
     "edtDataVencimentoBanrisulCtaTriComCodigoBarra", "edtValorBanrisulCtaTriComCodigoBarra",
     "btnBanrisulCodBrrasLimpaLinhaDigitavel", "SpeedButton39"},
    {237, "TabContasTributosComCodigoBarras", "rgTipoLayoutBradescoCtaTriComCodigoBarra",
     "edtCodBarraBradescoCtaTriComCodigoBarra",
     {"edtLinDig1BradescoCtaTriComCodigoBarra", "edtLinDig2BradescoCtaTriComCodigoBarra",
      "edtLinDig3BradescoCtaTriComCodigoBarra", "edtLinDig4BradescoCtaTriComCodigoBarra"},
     "edtDataVencimentoCtaTriComCodigoBarra", "edtValorCtaTriComCodigoBarra", "SpeedButton13", "SpeedButton27"},
    {637, "tabSofisaContasTributosComCodigoBarras", "RdGTipoLayoutTributosSofisa",
     "EdtCodBarraSofisaCtaTriComCodigoBarra",
     {"EdtLinDig1SofisaCtaTriComCodigoBarra", "EdtLinDig2SofisaCtaTriComCodigoBarra",
      "EdtLinDig3SofisaCtaTriComCodigoBarra", "EdtLinDig4SofisaCtaTriComCodigoBarra"},
     "EdtDataVencimentoSofisaCtaTriComCodigoBarra", "edtValorSofisaCtaTriComCodigoBarra",
     "btnSofisaCodBrrasLimpaLinhaDigitavel", "btnCodBarraSofisaCtaTriComCodigoBarra"},
    {756, "TbSContasTributosComCodigoBarrasSicoob", "RdGTipoLayoutTributosSicoob",
     "EdtCodBarraSicoobCtaTriComCodigoBarra",
     {"EdtLinDig1SicoobCtaTriComCodigoBarra", "EdtLinDig2SicoobCtaTriComCodigoBarra",
      "EdtLinDig3SicoobCtaTriComCodigoBarra", "EdtLinDig4SicoobCtaTriComCodigoBarra"},
     "EdtDataVencimentoSicoobCtaTriComCodigoBarra", "edtValorSicoobCtaTriComCodigoBarra", "SpeedButton32",
     "SpeedButton30"},
};

const char* const kBlocos[] = {"LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
                               "LINHA_DIGITAVEL_BLOCO4"};

} // namespace


const TF_Titulo_Pagar_Detalhe_Modalidade::Arrecadacao* TF_Titulo_Pagar_Detalhe_Modalidade::arrecadacaoDoBanco() const
{
    const qint64 banco = F("CODIGO_BANCO_MODALIDADE").AsInteger();
    for (const Arrecadacao& a : kArrecadacao)
        if (a.banco == banco)
            return &a;
    return nullptr;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::criaArrecadacao(ui::TTabSheet* aba)
{
    for (const Arrecadacao& a : kArrecadacao)
        if (aba->objectName() == QLatin1String(a.aba)) {
            criaArrecadacao(a, aba);
            return true;
        }
    return false;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::mostraModoArrecadacao(const QString& subpagina)
{
    if (const Arrecadacao* a = arrecadacaoDoBanco(); a && subpagina == QLatin1String(a->aba))
        AlternaCodBarLinhaDigitavel(controle<ui::TRadioGroup>(QLatin1String(a->layout))->ItemIndex() == 0
                                        ? QStringLiteral("B")
                                        : QStringLiteral("L"));
}

QDateTime TF_Titulo_Pagar_Detalhe_Modalidade::emissaoTitulo() const
{
    const db::Field* emissao = contexto_.editor.titulo->FindField(QStringLiteral("DATA_EMISSAO"));
    return emissao && !emissao->IsNull() ? emissao->AsDateTime() : QDateTime();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::criaArrecadacao(const Arrecadacao& a, ui::TTabSheet* aba)
{
    db::DataSource* fonte = contexto_.DS_Titulo_Modalidade;
    auto* layout = new ui::TRadioGroup(aba, QLatin1String(a.layout));
    layout->setItems({QStringLiteral("Código de Barra"), QStringLiteral("Linha Digitável")});
    layout->setItemIndex(0);
    layout->OnClick = [this, layout](QObject*) {
        AlternaCodBarLinhaDigitavel(layout->ItemIndex() == 0 ? QStringLiteral("B") : QStringLiteral("L"));
    };
    aba->layout()->addWidget(layout);
    auto* codigo = CampoDados(aba, QLatin1String(a.codigo), fonte, QStringLiteral("CODIGO_BARRA_BOLETO"));
    codigo->setMaxLength(44);
    codigo->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarraCtaTriComCodigoBarraExit);
    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(codigo, 1);
    auto* limpaCodigo = botaoLimpa(aba, QLatin1String(a.limpaCodigo));
    limpaCodigo->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::btnLimpaCodBarraCtaTriClick);
    linhaCodigo->addWidget(limpaCodigo);
    static_cast<QVBoxLayout*>(aba->layout())->addLayout(linhaCodigo);
    criaLedLeitor(aba, QLatin1String(a.codigo));
    auto* linha = new QHBoxLayout;
    for (int n = 0; n < 4; ++n) {
        auto* bloco = CampoDados(aba, QLatin1String(a.blocos[n]), fonte, QLatin1String(kBlocos[n]));
        bloco->setMaxLength(12);
        bloco->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::edtLinDigCtaTriComCodigoBarraExit);
        linha->addWidget(bloco);
    }
    if (a.limpa) {
        auto* limpa = botaoLimpa(aba, QLatin1String(a.limpa));
        limpa->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::btnCodBrrasLimpaLinhaDigitavelClick);
        linha->addWidget(limpa);
    }
    static_cast<QVBoxLayout*>(aba->layout())->addLayout(linha);
    aba->layout()->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Data Vencimento")));
    aba->layout()->addWidget(CampoDados(aba, QLatin1String(a.vencimento), fonte, QStringLiteral("DATA_VENCIMENTO_BOLETO")));
    aba->layout()->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Data Pagamento")));
    aba->layout()->addWidget(CampoDados(aba, {}, fonte, QStringLiteral("DATA_PAGAMENTO_BOLETO")));
    aba->layout()->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Valor")));
    aba->layout()->addWidget(CampoDados(aba, QLatin1String(a.valor), fonte, QStringLiteral("VALOR")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AlternaCodBarLinhaDigitavel(const QString& modo)
{
    const Arrecadacao* a = arrecadacaoDoBanco();
    if (!a)
        return;
    const bool codigo = modo == QStringLiteral("B");
    DefineControleEditavel(controle(QLatin1String(a->codigo)), codigo);
    for (const char* bloco : a->blocos)
        DefineControleEditavel(controle(QLatin1String(bloco)), !codigo);
    DefineControleEditavel(controle(QLatin1String(a->valor)), false);
    DefineControleEditavel(controle(QLatin1String(a->vencimento)),
                           !TemVencimentoCodBar(S("CODIGO_BARRA_BOLETO"), emissaoTitulo()));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::aplicaCodigoArrecadacao(const Arrecadacao& a)
{
    const QString texto = S("CODIGO_BARRA_BOLETO");
    if (texto.isEmpty())
        return;
    const TCodBarFEBRABAN codigo = DecompoeCodBarFEBRABAN(texto, emissaoTitulo());
    if (codigo.DataVencimento.isValid())
        F("DATA_VENCIMENTO_BOLETO").SetAsDateTime(codigo.DataVencimento);
    const QString blocos[] = {codigo.linhaDigitavelBloco1, codigo.linhaDigitavelBloco2, codigo.linhaDigitavelBloco3,
                              codigo.linhaDigitavelBloco4};
    for (int n = 0; n < 4; ++n)
        F(kBlocos[n]).SetAsString(blocos[n]);
    F("LINHA_DIGITAVEL_BOLETO").SetAsString(blocos[0] + blocos[1] + blocos[2] + blocos[3]);
    F("VALOR").SetAsFloat(codigo.Valor);
    if (a.banco == 33)
        F("VALOR_DOCUMENTO").SetAsFloat(codigo.Valor);
    DefineControleEditavel(controle(QLatin1String(a.vencimento)), !codigo.DataVencimento.isValid());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarraCtaTriComCodigoBarraExit(QObject*)
{
    if (const Arrecadacao* a = arrecadacaoDoBanco())
        aplicaCodigoArrecadacao(*a);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtLinDigCtaTriComCodigoBarraExit(QObject* Sender)
{
    const Arrecadacao* a = arrecadacaoDoBanco();
    if (!a || controle<ui::TRadioGroup>(QLatin1String(a->layout))->ItemIndex() != 1)
        return;
    auto* deixado = qobject_cast<ui::TDBEdit*>(Sender);
    const QString texto = deixado ? deixado->text() : QString();
    if (texto.isEmpty())
        return;
    const bool novosBancos = a->banco == 41 || a->banco == 637;
    const auto recusa = [](const QString& mensagem, ui::TMsgDlgType tipo, QWidget* foco) {
        ui::MessageDlg(mensagem, tipo, ui::mbOK);
        if (foco)
            FocaDepois(foco);
        throw ui::Abort();
    };
    if (texto.size() != 12)
        recusa(QStringLiteral("Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique."),
               ui::mtWarning, nullptr);
    const QString bloco1 = S("LINHA_DIGITAVEL_BLOCO1");
    if (bloco1.size() < 12)
        recusa(QStringLiteral("Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor "
                              "verifique."),
               ui::mtWarning, novosBancos ? controle(QLatin1String(a->codigo)) : nullptr);
    const int modulo = ModuloCodBar(bloco1);
    if (!texto.left(11).contains(QRegularExpression(QStringLiteral("^[0-9]{11}$")))
        || texto[11] != QChar(u'0' + DigitoBlocoCodBar(texto, modulo)))
        recusa(QStringLiteral("Atenção! Dígito Verificardo não confere!"), ui::mtError,
               novosBancos ? controle(QLatin1String(a->blocos[0])) : nullptr);
    QString linha;
    for (const char* nome : kBlocos)
        linha += S(nome);
    if (linha.size() != 48)
        return;
    QString codigo;
    for (int n = 0; n < 4; ++n)
        codigo += linha.mid(12 * n, 11);
    F("CODIGO_BARRA_BOLETO").SetAsString(codigo);
    aplicaCodigoArrecadacao(*a);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::btnLimpaCodBarraCtaTriClick(QObject*)
{
    const Arrecadacao* a = arrecadacaoDoBanco();
    if (!a)
        return;
    auto* edit = controle<ui::TDBEdit>(QLatin1String(a->codigo));
    edit->clear();
    FocaDepois(edit);
    if (editando())
        F("CODIGO_BARRA_BOLETO").Clear();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::btnCodBrrasLimpaLinhaDigitavelClick(QObject*)
{
    const Arrecadacao* a = arrecadacaoDoBanco();
    if (!a)
        return;
    for (const char* nome : kBlocos)
        DefineSeEditando(F(nome), QVariant());
    for (const char* bloco : a->blocos)
        if (auto* edit = controle<ui::TDBEdit>(QLatin1String(bloco)))
            edit->clear();
    if (editando())
        F("LINHA_DIGITAVEL_BOLETO").Clear();
}

} // namespace zorva
