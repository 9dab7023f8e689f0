// The banks whose modality codes are data (Banrisul, Safra, Sofisa, Sicoob): the presets of a new
// row for the modality chosen, the code lists of the bank, and the bank's default bar-code
// layout type.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "platform/ui/StdCtrls.h"

#include <QLineEdit>

namespace zorva {

namespace {

// The column groups a preset empties.
const std::initializer_list<const char*> kCodigos = {
    "CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
    "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"};
// Emptied by the credit and boleto presets. It includes TIPO_CONTRIBUINTE, which preparaInicio
// fills beforehand.
const std::initializer_list<const char*> kTributo = {
    "ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL", "CODIGO_RECEITA_TRIBUTO",
    "NUMERO_REFERENCIA_TRIBUTO", "TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE", "NOME_CONTRIBUINTE", "EXERCICIO",
    "VALOR_OUTRAS_ENTIDADES", "CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"};
// Includes INDICATIVO_FORMA_PAGAMENTO, so a preset that needs that column must set it after
// emptying this group or not use the group.
const std::initializer_list<const char*> kTransferencia = {"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED",
                                                           "INDICATIVO_FORMA_PAGAMENTO"};
// The supplier account, emptied when a PIX modality is chosen.
const std::initializer_list<const char*> kConta = {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                                                   "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                                                   "DIGITO_CONTA_FORNECEDOR"};
// The part of kTributo that preparaTributo empties for tax codes other than 16.
const std::initializer_list<const char*> kReferencia = {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS",
                                                        "ID_PARAMETRO_PAGAMENTO_INSS", "DESCRICAO_PARAMETRO_PAG_INSS"};
// Shares the digitable line and the two dates with kCodigos, but leaves CODIGO_BARRA_BOLETO out.
const std::initializer_list<const char*> kPix = {"PIX_QRCODE", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
                                                 "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4",
                                                 "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"};

// Compares whole codes exactly: "01" matches, "1" does not, and an empty code matches none of the
// lists used here.
bool Em(const QString& codigo, std::initializer_list<const char*> lista)
{
    for (const char* c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

} // namespace

// The controls of a bank's presets: its boleto code edit, its clearing radio and its labels.
struct TF_Titulo_Pagar_Detalhe_Modalidade::ControlesPredefinicao {
    const char* codigo;
    // Null for Safra, whose preset does not enable or disable a clearing radio.
    const char* camara;
    const char* rotuloBanco;
    const char* rotuloTipo;
};

namespace {

using ControlesPredefinicao = TF_Titulo_Pagar_Detalhe_Modalidade::ControlesPredefinicao;

const ControlesPredefinicao kBanrisul = {"edtBanrisulCodBarraTT", "rgpBanrisulCamaraCompensacao", "LblBancoFornBanrisul",
                                         "LblTipoCodigoBarraBanrisul"};
const ControlesPredefinicao kSafra = {"edtSafraCodBarraTT", nullptr, "LblBancoFornSafra", "LblTipoCodigoBarraSafra"};
const ControlesPredefinicao kSofisa = {"edtSofisaCodBarraTT", "rgpSofisaCamaraCompensacao", "LblBancoFornSofisa",
                                       "LblTipoCodigoBarraSofisa"};
const ControlesPredefinicao kSicoob = {"EdtCodBarraSicoob", "cxDBRadioGroup28", "LblBancoFornSicoob",
                                       "LblTipoCodigoBarraSicoob"};

// The order makes the choice stable: if a bank has several default layouts, the caller reads the
// first row, the one with the lowest ID.
const QString kSqlTipoCodBarPadrao = QStringLiteral(
    "SELECT ID_TIPO_CODBAR FROM ZORVA_FIN.TIPO_CODBAR"
    " WHERE CODIGO_BANCO = :CODIGO_BANCO AND CODIGO_BARRA_PADRAO = 1 ORDER BY ID_TIPO_CODBAR");

} // namespace

// Returns 0 when the bank has no default layout, so callers must treat 0 as none and not as an ID.
double TipoCodBarPadrao(double banco)
{
    const auto tipos = AbreConsultaParametros(kSqlTipoCodBarPadrao, {{QStringLiteral("CODIGO_BANCO"), banco}});
    return tipos->IsEmpty() ? 0 : tipos->FieldByName(QStringLiteral("ID_TIPO_CODBAR")).AsFloat();
}

// Creates the four lists on the first call and, on each call, reopens them for the bank of the
// current row. Call it again whenever CODIGO_BANCO_MODALIDADE changes, or the lists keep showing
// the previous bank.
void TF_Titulo_Pagar_Detalhe_Modalidade::AbreListasModalidadeBanco()
{
    // The four queries are created together, so testing this one is enough for all of them.
    if (!Q_ModalidadePagFor) {
        const auto consulta = [this](const char* nome, const char* sql) {
            return CriaConsultaTela(this, QLatin1String(nome), QLatin1String(sql));
        };
        Q_ModalidadePagFor = consulta(
            "Q_ModalidadePagFor",
            "SELECT modalidade_pagamento, descricao_modalidade, codigo_banco, tipo, eviar_observacao"
            "  FROM zorva_fin.v_descricao_modalidade_pagto WHERE codigo_banco = :codigo_banco"
            " ORDER BY descricao_modalidade");
        Q_FinalidadeDocPagto = consulta(
            "Q_FinalidadeDocPagto",
            "SELECT finalidade_doc, descricao_finalidade_doc, codigo_banco FROM zorva_fin.v_finalidade_doc_pagto"
            " WHERE codigo_banco = :codigo_banco");
        Q_CompTipoServicoPagto = consulta(
            "Q_CompTipoServicoPagto",
            "SELECT comp_tipo_servico, descricao_comp_tipo_servico, codigo_banco FROM zorva_fin.v_comp_tipo_servico_pagto"
            " WHERE codigo_banco = :codigo_banco");
        Q_FinalidadeTedPagto = consulta(
            "Q_FinalidadeTedPagto",
            "SELECT finalidade_ted, descricao_finalidade_ted, codigo_banco FROM zorva_fin.v_finalidade_ted_pagto"
            " WHERE codigo_banco = :codigo_banco");
    }
    for (db::Dataset* lista : {Q_ModalidadePagFor, Q_FinalidadeDocPagto, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto}) {
        // Closed first so that Open runs the query again with the new bank instead of keeping the
        // old rows.
        lista->Close();
        lista->ParamByName(QStringLiteral("codigo_banco")).SetValue(F("CODIGO_BANCO_MODALIDADE").Value());
        lista->Open();
    }
}

// Defaults shared by the bank presets. It runs before the modality is looked at, so a later step
// may empty or replace what it sets.
void TF_Titulo_Pagar_Detalhe_Modalidade::preparaInicio()
{
    F("TIPO_PESSOA_FAVORECIDO").SetAsString(tipoPessoaPadrao());
    // This value stays for the tax codes; the credit and boleto branches empty it again with
    // kTributo.
    F("TIPO_CONTRIBUINTE").SetValue(2);
    // A stored bank of 0 is turned into null, so the row holds no bank instead of a bank numbered
    // zero.
    if (!F("CODIGO_BANCO_FORNECEDOR").IsNull() && F("CODIGO_BANCO_FORNECEDOR").AsFloat() == 0)
        F("CODIGO_BANCO_FORNECEDOR").Clear();
}

// Fills a column only when it is empty, so a value the user already chose survives a change of
// modality.
void TF_Titulo_Pagar_Detalhe_Modalidade::preparaSeVazio(const char* coluna, const QString& valor)
{
    if (S(coluna).isEmpty())
        F(coluna).SetAsString(valor);
}

// Resets the boleto entry on screen. A null label name leaves that label alone, and tipo decides
// whether the layout type is cleared too; the code edit and Q_Grid are reset in either case.
void TF_Titulo_Pagar_Detalhe_Modalidade::esvaziaEntradaBoleto(const char* codigo, const char* rotuloBanco,
                                                              const char* rotuloTipo, bool tipo)
{
    if (auto* edit = controle<QLineEdit>(QLatin1String(codigo)))
        edit->clear();
    if (tipo)
        F("ID_TIPO_CODBAR").Clear();
    for (const char* nome : {rotuloBanco, rotuloTipo})
        if (auto* rotulo = nome ? controle<ui::TLabel>(QLatin1String(nome)) : nullptr)
            rotulo->setCaption(QString());
    Q_Grid->Close();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PreparaCamposBanrisul()
{
    // Presets apply only to a row being inserted; an existing row keeps its stored values.
    if (!insercao())
        return;
    preparaInicio();
    const QString m = S("MODALIDADE_PAGAMENTO");
    const auto credito = {"01", "03", "10", "41", "43", "45"};
    if (Em(m, credito)) {
        vazio(kCodigos);
        vazio(kTributo);
        vazio({"INDICATIVO_FORMA_PAGAMENTO", "VALOR_DOCUMENTO"});
        // V_ModalidadePagamento still holds the modality preset before this one. Going from "30"
        // to "01" gives true and clears the layout type and labels; going from "01" to "03", or a
        // first choice with nothing before it, gives false and keeps them.
        const bool outroTipo = !V_ModalidadePagamento.isEmpty() && !Em(V_ModalidadePagamento, credito);
        esvaziaEntradaBoleto(kBanrisul.codigo, outroTipo ? kBanrisul.rotuloBanco : nullptr,
                             outroTipo ? kBanrisul.rotuloTipo : nullptr, outroTipo);
        preparaSeVazio("FINALIDADE_TED", QStringLiteral("5"));
        preparaSeVazio("FINALIDADE_DOC", QStringLiteral("20"));
        preparaSeVazio("COMP_TIPO_SERVICO", QStringLiteral("01"));
        // Unlike the three columns above, this one was emptied earlier in the branch, so it ends
        // up as "01" each time.
        preparaSeVazio("INDICATIVO_FORMA_PAGAMENTO", QStringLiteral("01"));
        // These codes dictate the clearing code and disable its radio: "03" gives 700 and "41"
        // gives 018, while "01" leaves the column empty and the radio open.
        const bool fixa = Em(m, {"03", "41", "43", "10"});
        if (m == QStringLiteral("03"))
            F("CODIGO_COMPENSACAO").SetAsString(QStringLiteral("700"));
        else if (fixa)
            F("CODIGO_COMPENSACAO").SetAsString(QStringLiteral("018"));
        else
            F("CODIGO_COMPENSACAO").Clear();
        habilitado(QLatin1String(kBanrisul.camara), !fixa);
        // Must come after outroTipo is worked out, which needs the previous modality.
        V_ModalidadePagamento = m;
        if (m == QStringLiteral("45")) {
            auto* tipo = controle<ui::TRadioGroup>(QStringLiteral("ckb_Banrisul_tipo_chave_pix"));
            // With key kind "05" the account and the key already in the row are kept; any other
            // kind starts with both empty.
            if (tipoChaveBanrisul_ != QStringLiteral("05")) {
                vazio(kConta);
                vazio({"TIPO_CHAVE", "CHAVE_PIX"});
            }
            vazio(kPix);
            // Code 45 is not among the fixed ones, so the clearing code was just emptied above and
            // gets its own value here.
            F("CODIGO_COMPENSACAO").SetAsString(QStringLiteral("009"));
            chavePixDoFornecedor();
            // Called by hand at the end, so that the account fields match the state of the
            // key-kind radio once the row has been prepared.
            ckb_Banrisul_tipo_chave_pixClick(tipo);
        }
    } else if (Em(m, {"20", "30", "31"})) {
        // Unlike the credit branch, this one leaves the bar-code edit, the layout type and the
        // labels as they are.
        vazio(kTransferencia);
        vazio(kTributo);
        vazio(kCodigos);
        F("FINALIDADE_DOC").SetAsString(QStringLiteral("3"));
        V_ModalidadePagamento = m;
    } else if (Em(m, {"16", "17", "18"})) {
        preparaTributo(kBanrisul, m, true);
    }
}

// Tax preset shared by Banrisul, Sofisa and Sicoob. The caller must already have checked for an
// insertion and run preparaInicio. It keeps the tax columns, except for the reference group, and
// drops transfer and boleto data.
void TF_Titulo_Pagar_Detalhe_Modalidade::preparaTributo(const ControlesPredefinicao& c, const QString& m,
                                                        bool rotuloBanco)
{
    vazio(kTransferencia);
    vazio(kCodigos);
    vazio({"VALOR_DOCUMENTO"});
    esvaziaEntradaBoleto(c.codigo, rotuloBanco ? c.rotuloBanco : nullptr, c.rotuloTipo, true);
    // Code 16 keeps its reference columns; 17, for example, has all four emptied.
    if (m != QStringLiteral("16"))
        vazio(kReferencia);
    F("FINALIDADE_DOC").SetAsString(QStringLiteral("3"));
    V_ModalidadePagamento = m;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PreparaCamposSafra()
{
    if (!insercao())
        return;
    preparaInicio();
    // Set for each new row whatever the modality, and neither branch below empties it.
    F("INDICATIVO_FORMA_PAGAMENTO").SetAsString(QStringLiteral("01"));
    F("TIPO_DOCUMENTO").SetAsString(QStringLiteral("OUT"));
    const QString m = S("MODALIDADE_PAGAMENTO");
    if (Em(m, {"CC", "DOC", "TED", "CHQ"})) {
        vazio(kCodigos);
        vazio(kTributo);
        vazio({"VALOR_DOCUMENTO", "FINALIDADE_DOC"});
        // Null labels and false limit this to clearing the code edit and closing Q_Grid; the
        // layout type and captions stay.
        esvaziaEntradaBoleto(kSafra.codigo, nullptr, nullptr, false);
        V_ModalidadePagamento = m;
    } else if (Em(m, {"CAB", "COB"})) {
        // Lists three of the kTransferencia columns by name, because the whole group would also
        // empty the INDICATIVO_FORMA_PAGAMENTO set above.
        vazio({"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED"});
        vazio(kTributo);
        vazio(kCodigos);
        vazio({"FINALIDADE_DOC", "ID_TIPO_CODBAR"});
        // Only the captions are blanked; calling esvaziaEntradaBoleto here would also clear the
        // code edit and close Q_Grid.
        for (const char* nome : {kSafra.rotuloBanco, kSafra.rotuloTipo})
            if (auto* rotulo = controle<ui::TLabel>(QLatin1String(nome)))
                rotulo->setCaption(QString());
        V_ModalidadePagamento = m;
    }
}

// Sofisa and Sicoob: credit codes, boleto codes, tax codes and (Sofisa) PIX.
void TF_Titulo_Pagar_Detalhe_Modalidade::preparaSofisaSicoob(const ControlesPredefinicao& c, bool sofisa)
{
    if (!insercao())
        return;
    preparaInicio();
    const QString m = S("MODALIDADE_PAGAMENTO");
    const auto semTipo = {"01", "03", "05", "41", "43", "44"};
    // Sofisa has three credit codes more than Sicoob: 44, 50 and 70.
    const bool credito = sofisa ? Em(m, {"01", "03", "05", "41", "43", "44", "50", "70"})
                                : Em(m, {"01", "03", "05", "41", "43"});
    // For Sofisa the taxes are a range: "16" to "27" pass, "28" does not. The size test keeps out
    // forms such as "016", and text that is not a number converts to 0 and falls outside the
    // range.
    const bool tributo = sofisa ? (m.size() == 2 && m.toInt() >= 16 && m.toInt() <= 27) : Em(m, {"16", "17", "18"});
    if (credito) {
        vazio(kCodigos);
        vazio(kTributo);
        vazio({"INDICATIVO_FORMA_PAGAMENTO", "VALOR_DOCUMENTO"});
        // True only when the previous modality was of another sort: from "31" to "01" the layout
        // type and labels are cleared, from "03" to "41" they stay.
        const bool outroTipo = !V_ModalidadePagamento.isEmpty()
                               && !(sofisa ? Em(V_ModalidadePagamento, semTipo)
                                           : Em(V_ModalidadePagamento, {"01", "03", "05", "41", "43"}));
        esvaziaEntradaBoleto(c.codigo, outroTipo ? c.rotuloBanco : nullptr, outroTipo ? c.rotuloTipo : nullptr,
                             outroTipo);
        // Opened first and closed again below for the fixed codes, so that moving from "03" to
        // "01" gives the radio back to the user.
        habilitado(QLatin1String(c.camara), true);
        // This and the next two columns are overwritten on each credit choice, whereas the
        // Banrisul preset fills them only when empty.
        F("FINALIDADE_TED").SetAsString(QStringLiteral("5"));
        F("FINALIDADE_DOC").SetAsString(QStringLiteral("20"));
        F("COMP_TIPO_SERVICO").SetAsString(QStringLiteral("01"));
        preparaSeVazio("INDICATIVO_FORMA_PAGAMENTO", QStringLiteral("01"));
        if (sofisa ? Em(m, {"03", "41", "43", "44"}) : Em(m, {"03", "41", "43"})) {
            habilitado(QLatin1String(c.camara), false);
            // "03" gets 700 and the other fixed codes get 018, with the radio disabled so the user
            // cannot change it there.
            F("CODIGO_COMPENSACAO").SetAsString(m == QStringLiteral("03") ? QStringLiteral("700") : QStringLiteral("018"));
        } else {
            F("CODIGO_COMPENSACAO").Clear();
        }
        V_ModalidadePagamento = m;
    } else if (Em(m, {"30", "31"})) {
        vazio(kTransferencia);
        vazio(kTributo);
        vazio(kCodigos);
        F("FINALIDADE_DOC").SetAsString(QStringLiteral("3"));
        V_ModalidadePagamento = m;
    } else if (tributo) {
        // False keeps the caption of the bank label; the Banrisul tax preset blanks it.
        preparaTributo(c, m, false);
    } else if (sofisa && Em(m, {"45", "47"})) {
        // Empties the account and the key on each PIX choice, without the key-kind exception that
        // Banrisul makes.
        vazio(kConta);
        vazio({"TIPO_CHAVE", "CHAVE_PIX"});
        vazio(kPix);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PreparaCamposSofisa()
{
    preparaSofisaSicoob(kSofisa, true);
}

// Passing false narrows the shared preset: fewer credit codes, taxes 16 to 18 only, and no PIX
// branch, so "45" gets just the common defaults.
void TF_Titulo_Pagar_Detalhe_Modalidade::PreparaCamposSicoob()
{
    preparaSofisaSicoob(kSicoob, false);
}

} // namespace zorva
