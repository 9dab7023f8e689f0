// The Bradesco Pagfor page: the controls of its sub-pages (account credit, DOC/TED, cheque OP, DDA),
// the sub-page of the modality chosen, the purposes of the DOC/TED type, and the exits that complete
// what is still empty (the purpose, the account type, the DOC/TED type, the DDA document type).
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "payment_modalities/TabelasModalidade.h"
#include "cte/DialogosCte.h"

#include <QHBoxLayout>

namespace zorva {

void TF_Titulo_Pagar_Detalhe_Modalidade::criaDetalhesPagfor(ui::TTabSheet* aba)
{
    db::DataSource* fonte = contexto_.DS_Titulo_Modalidade;
    const QString nome = aba->objectName();
    const auto linha = [&](const QString& rotuloNome, const QString& rotulo, const QString& editNome, const QString& campo) {
        aba->layout()->addWidget(new ui::TLabel(aba, rotuloNome, rotulo));
        auto* edit = CampoDados(aba, editNome, fonte, campo);
        aba->layout()->addWidget(edit);
        return edit;
    };
    if (nome == QStringLiteral("TabSheet_cc")) {
        auto* favorecido = linha({}, QStringLiteral("Favorecido"), QStringLiteral("DBEdit5"),
                                 QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"));
        favorecido->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit5Exit);
        aba->layout()->addWidget(new ui::TLabel(aba, QStringLiteral("Label45"), QStringLiteral("Tipo de Documento")));
        radio(aba, QStringLiteral("rgTipoDocumentoCC"), QStringLiteral("TIPO_DOCUMENTO"),
              {QStringLiteral("01- Nota Fiscal / Fatura"), QStringLiteral("02 - Fatura"), QStringLiteral("03 - Nota Fiscal"),
               QStringLiteral("04 - Duplicata"), QStringLiteral("05 - Outros")},
              {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05")});
        linha(QStringLiteral("Label3"), QStringLiteral("Hora Consulta Saldo"), QStringLiteral("edtHoraConsultaSaldoCC"),
              QStringLiteral("HORA_CONSULTA_SALDO"));
        criaBancoFavorecido(aba, QStringLiteral("Pagfor"));
    } else if (nome == QStringLiteral("TabSheet_doc")) {
        auto* tipo = radio(aba, QStringLiteral("rgTipoDocTed"), QStringLiteral("CAMPO_LIVRE"),
                           {QStringLiteral("C (Outra Titularidade)"), QStringLiteral("D (Mesma Titularidade)")},
                           {QStringLiteral("C"), QStringLiteral("D")});
        tipo->setTitle(QStringLiteral("Tipo DOC/TED"));
        tipo->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoDocTedClick);
        tipo->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoDocTedExit);
        auto* finalidade = radio(
            aba, QStringLiteral("cxDBRadioGroup10"), QStringLiteral("FINALIDADE_DOC"),
            {QStringLiteral("Crédito em Conta Corrente"), QStringLiteral("Pagamento de Aluguel/Condomínios"),
             QStringLiteral("Pagamento de Duplicatas/Títulos"), QStringLiteral("Pagamento de Dividendos"),
             QStringLiteral("Pagamento de Mensalidades Escolares"), QStringLiteral("Pagamento de Salários"),
             QStringLiteral("Pagamento de Fornec/Honor."), QStringLiteral("Operações de Câmbio/Fundos/Bolsa Valores"),
             QStringLiteral("Repasse Arrec./Pagto Tributos"), QStringLiteral("Transferência Internac. em Reais"),
             QStringLiteral("DOC/TED para Poupança"), QStringLiteral("DOC/TED para Depósito Judicial"),
             QStringLiteral("Pensão Alimentícia"), QStringLiteral("Restituição de Imposto de Renda"), QStringLiteral("Outros")},
            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
             QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
             QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("99")});
        finalidade->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::cxDBRadioGroup10Exit);
        radio(aba, QStringLiteral("rgFinalidadeDocJudicial"), QStringLiteral("FINALIDADE_DOC"),
              {QStringLiteral("Crédito em Conta Corrente"), QStringLiteral("DOC para Depósito Judicial")},
              {QStringLiteral("1"), QStringLiteral("12")});
        radio(aba, QStringLiteral("rgTipoContaDoc"), QStringLiteral("TIPO_CONTA"),
              {QStringLiteral("Conta Corrente Individual"), QStringLiteral("Conta Poupança Individual"),
               QStringLiteral("Cota Depósito judicial/Dep. consignação Individual"), QStringLiteral("Conta Corrente Conjunta"),
               QStringLiteral("Conta Poupança Conjunta"), QStringLiteral("Conta depósito judicial/Dep. consignação conjunta")},
              {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("11"), QStringLiteral("12"),
               QStringLiteral("13")});
        auto* hora = linha(QStringLiteral("Label2"), QStringLiteral("Hora Consulta Saldo"),
                           QStringLiteral("edtHoraConsultaSaldoDoc"), QStringLiteral("HORA_CONSULTA_SALDO"));
        hora->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::edtHoraConsultaSaldoDocExit);
        criaBancoFavorecido(aba, QStringLiteral("PagforDOC"));
    } else if (nome == QStringLiteral("TabSheet_ChequeOp")) {
        linha({}, QStringLiteral("Instrução"), QStringLiteral("Edit1"), QStringLiteral("INSTRUCAO"));
    } else if (nome == QStringLiteral("TabDDA")) {
        auto* conta = radio(aba, QStringLiteral("rgTipoContaDDA"), QStringLiteral("TIPO_CONTA"),
                            {QStringLiteral("1 - Conta Corrente"), QStringLiteral("2 - Poupança")},
                            {QStringLiteral("1"), QStringLiteral("2")});
        conta->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoContaDDAExit);
        criaBancoFavorecido(aba, QStringLiteral("PagforDDA"));
        radio(aba, QStringLiteral("rgTipoDocumentoDDA"), QStringLiteral("TIPO_DOCUMENTO"),
              {QStringLiteral("01- Nota Fiscal / Fatura"), QStringLiteral("02 - Fatura"), QStringLiteral("03 - Nota Fiscal"),
               QStringLiteral("04 - Duplicata"), QStringLiteral("05 - Outros")},
              {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05")});
        auto* painel = new ui::TPanel(aba, QStringLiteral("Panel14"));
        painel->setLayout(new QHBoxLayout);
        for (const auto& [rotulo, campo] : {std::pair{"Moeda", "MOEDA"}, {"Campo Livre", "CAMPO_LIVRE"},
                                            {"Dígito Código Barra", "DIGITO_CODIGO_BARRA"},
                                            {"Reconhecimento Dívida", "RECONHECIMENTO_DIVIDA"},
                                            {"Motivo Alegação", "CODIGO_MOTIVO_ALEGACAO"}}) {
            painel->layout()->addWidget(new ui::TLabel(painel, {}, QString::fromUtf8(rotulo)));
            painel->layout()->addWidget(CampoDados(painel, {}, fonte, QLatin1String(campo)));
        }
        aba->layout()->addWidget(painel);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::mostraSubpaginaPagfor(int item)
{
    static const char* const abas[] = {"TabSheet_cc", "TabSheet_ChequeOp", "TabSheet_doc", "TabSheet_cc",
                                       "TabSheet_doc", "TabSheet_doc", "TabSheet_terceiro", "TabDDA"};
    static const char* const legendas[] = {"Crédito em Conta Corrente", "", "DOC - Documento de Ordem de Crédito",
                                           "Crédito em Conta Corrente Real Time", "TED CIP", "TED STR", "",
                                           "Rastreamento de Titulos (DDA)"};
    const Pagina& pagina = *paginaDaChave(QStringLiteral("237-PAGFOR"));
    mostraSubpagina(pagina, QLatin1String(abas[item]), true);
    if (*legendas[item])
        controle<ui::TTabSheet>(QLatin1String(abas[item]))->setCaption(QString::fromUtf8(legendas[item]));
    configuraPagfor(ItensModalidade(QStringLiteral("DBComboBox1"))[item].codigo);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::configuraPagfor(const QString& m)
{
    const bool credito = m == QStringLiteral("01") || m == QStringLiteral("05");
    const bool doc = m == QStringLiteral("03") || m == QStringLiteral("07") || m == QStringLiteral("08");
    auto* valor = controle<ui::TDBEdit>(QStringLiteral("DBEdit1"));
    if (credito) {
        const bool realTime = m == QStringLiteral("05");
        visivel(QStringLiteral("Label45"), !realTime);
        visivel(QStringLiteral("rgTipoDocumentoCC"), !realTime);
        visivel(QStringLiteral("Label3"), realTime);
        visivel(QStringLiteral("edtHoraConsultaSaldoCC"), realTime);
        valor->setReadOnly(false);
        if (!realTime) {
            if (editando())
                F("INSTRUCAO").Clear();
            if (insercao())
                F("TIPO_DOCUMENTO").SetAsString(QStringLiteral("05"));
        }
    } else if (doc) {
        habilitado(QStringLiteral("rgTipoDocTed"), true);
        rgTipoDocTedClick(nullptr);
        habilitado(QStringLiteral("cxDBRadioGroup10"), true);
        habilitado(QStringLiteral("rgFinalidadeDocJudicial"), true);
        valor->setReadOnly(m == QStringLiteral("07"));
        visivel(QStringLiteral("Label2"), m != QStringLiteral("03"));
        visivel(QStringLiteral("edtHoraConsultaSaldoDoc"), m != QStringLiteral("03"));
        if (m == QStringLiteral("07") && insercao())
            F("CAMPO_LIVRE").SetAsString(QStringLiteral("C"));
    } else if (m == QStringLiteral("02")) {
        valor->setReadOnly(true);
    } else if (m == QStringLiteral("31")) {
        nomeBancoCredito();
        valor->setReadOnly(true);
    } else if (m == QStringLiteral("30")) {
        const qint64 banco = F("CODIGO_BANCO_FORNECEDOR").AsInteger();
        visivel(QStringLiteral("Panel14"), !F("CODIGO_BANCO_FORNECEDOR").IsNull() && banco != 237);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoDocTedClick(QObject*)
{
    const bool mesmaTitularidade = controle<ui::TRadioGroup>(QStringLiteral("rgTipoDocTed"))->ItemIndex() == 1;
    visivel(QStringLiteral("cxDBRadioGroup10"), !mesmaTitularidade);
    visivel(QStringLiteral("rgFinalidadeDocJudicial"), mesmaTitularidade);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoDocTedExit(QObject*)
{
    if (!S("FINALIDADE_DOC").isEmpty())
        return;
    DefineSeEditando(F("FINALIDADE_DOC"), QStringLiteral("1"));
    QWidget* primeiro = controle(QStringLiteral("cxDBRadioGroup10"));
    FocaDepois(!primeiro->isHidden() ? primeiro : controle(QStringLiteral("rgFinalidadeDocJudicial")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::cxDBRadioGroup10Exit(QObject*)
{
    const QString conta = S("TIPO_CONTA");
    if (conta.isEmpty() || conta == QStringLiteral("1") || conta == QStringLiteral("2"))
        DefineSeEditando(F("TIPO_CONTA"), QStringLiteral("01"));
    FocaDepois(controle(QStringLiteral("rgTipoContaDoc")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtHoraConsultaSaldoDocExit(QObject*)
{
    const QString tipo = S("CAMPO_LIVRE");
    if (tipo != QStringLiteral("C") && tipo != QStringLiteral("D"))
        DefineSeEditando(F("CAMPO_LIVRE"), QStringLiteral("C"));
    FocaDepois(controle(QStringLiteral("rgTipoDocTed")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoContaDDAExit(QObject*)
{
    QWidget* documento = controle(QStringLiteral("rgTipoDocumentoDDA"));
    if (documento->isHidden())
        return;
    if (S("TIPO_DOCUMENTO").isEmpty())
        DefineSeEditando(F("TIPO_DOCUMENTO"), QStringLiteral("01"));
    FocaDepois(documento);
}

} // namespace zorva
