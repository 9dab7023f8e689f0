#include "U_Titulo_Pagar_DataPagamento.h"

#include "ConsultasPagar.h"
#include "U_Titulo_Pagar.h"

#include "cte/ServicoTela.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"
#include "platform/report/Items.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>

namespace zorva {

namespace {

using titulo_pagar::campo;
using titulo_pagar::Valor;

constexpr int kChaveRecibo = 0;
const QString kFormatoValor = QStringLiteral(",0.00");

db::Dataset* consulta(QObject* dono, const QString& nome, const QString& sql)
{
    auto* q = new db::Dataset(dono);
    q->setObjectName(nome);
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    return q;
}

// "18 de DEZEMBRO de 2026".
QString dataPorExtenso(const QDate& data)
{
    static const char* const meses[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO",
                                        "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    return QStringLiteral("%1 de %2 de %3")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(meses[data.month() - 1]))
        .arg(data.year());
}

QString porExtenso(double valor)
{
    return Valor(QStringLiteral("SELECT ZORVA.EXTENSO(:valor) FROM DUAL"), {{QStringLiteral("valor"), valor}}).toString();
}

const QString kParte = QStringLiteral("NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR)");
const QString kListados = QStringLiteral(
    "T.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM ZORVA.CLAUSULA_IN C WHERE C.CHAVE = 0)\n"
    "   AND T.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS P)");

// The receipt's texts: one label per line of the copy.
struct Linha {
    QString nome;
    QString texto;
    double esquerda;
    double topo;
    double largura;
    bool negrito = false;
};

report::LabelItem& rotulo(report::Band& banda, const Linha& linha)
{
    auto& item = banda.add<report::LabelItem>(linha.nome);
    item.setGeometry(linha.esquerda, linha.topo, linha.largura, 5);
    item.text = linha.texto;
    item.font.bold = linha.negrito;
    return item;
}

report::FieldItem& campoRelatorio(report::Band& banda, const QString& dados, const QString& nome, double esquerda,
                                  double topo, double largura)
{
    auto& item = banda.add<report::FieldItem>(nome);
    item.setGeometry(esquerda, topo, largura, 5);
    item.dataset = dados;
    item.field = nome;
    return item;
}

void logotipo(report::Band& banda)
{
    auto& logo = banda.add<report::ImageItem>(QStringLiteral("imgLogo"));
    logo.setGeometry(0, 0, 30, 12);
    try {
        logo.picture = LogotipoEmpresa();
    } catch (const std::exception&) {
        // A receipt without the logo is still a receipt.
    }
}

} // namespace

TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(QWidget* owner)
    : TFilter(owner, QStringLiteral("F_Titulo_Pagar_DataPagamento"))
{
    setCaption(QStringLiteral("Informe a data"));
    auto* linha = new QWidget(this);
    auto* campos = new QHBoxLayout(linha);
    campos->addWidget(new ui::TLabel(linha, {}, QStringLiteral("Data Pagamento")));
    data_pagamento = new ui::TcxDateEdit(linha, QStringLiteral("data_pagamento"));
    campos->addWidget(data_pagamento);
    FormColumn(*this).addWidget(linha);
    B_OK->OnClick = ui::handler(this, &TF_Titulo_Pagar_DataPagamento::B_OKClick);

    Q_Recibo = consulta(this, QStringLiteral("Q_Recibo"), QStringLiteral(
        "SELECT /*PRG #4043*/ ") + kParte + QStringLiteral(" CODIGO_FORNECEDOR, MAX(F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,\n"
        "       MAX(F.ENDERECO || ', ' || F.NUMERO) ENDERECO_FORNECEDOR, MAX(F.UF) UF, MAX(F.CIDADE) CIDADE_FORNECEDOR,\n"
        "       MAX(F.CGC) CNPJ, MAX(DECODE(F.TIPO_PESSOA, 'F', ZORVA.FORMATA_CPF(F.CGC), ZORVA.FORMATA_CNPJ(F.CGC))) CGC,\n"
        "       MAX(F.FONE) FONE, T.CODIGO_EMPRESA, MAX(EM.RAZAO_SOCIAL) RAZAO_SOCIAL_EMPRESA, MAX(EM.CIDADE) CIDADE_EMPRESA,\n"
        "       ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_NUMERO_TITULO(") + kParte + QStringLiteral(", :data) NUMERO_TITULO,\n"
        "       ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_EMISSAO(") + kParte + QStringLiteral(", :data) EMISSAO,\n"
        "       ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_VENCIMENTO(") + kParte + QStringLiteral(", :data) VENCIMENTO,\n"
        "       ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_OBS_TITULO_RECIBO(") + kParte + QStringLiteral(", :data) OBSERVACAO,\n"
        "       SUM(T.VALOR) VALOR_TOTAL, SUM(T.VALOR) VALOR_TITULO,\n"
        "       CASE WHEN T.DATA_BAIXA IS NULL THEN 0 ELSE 1 END BAIXA_LIQUIDADA, :lista_valor_liquidado LISTA_VALOR_LIQUIDADO\n"
        "  FROM ZORVA_FIN.TITULO_PAGAR T\n"
        "  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
        "  LEFT JOIN ZORVA_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
        " WHERE ") + kListados + QStringLiteral("\n"
        " GROUP BY ") + kParte + QStringLiteral(", T.CODIGO_EMPRESA, CASE WHEN T.DATA_BAIXA IS NULL THEN 0 ELSE 1 END\n"
        " ORDER BY 1, BAIXA_LIQUIDADA"));
    Q_Recibo->BeforeOpen = [this](db::Dataset& ds) { Q_ReciboBeforeOpen(ds); };

    Q_Empresa_Report = consulta(this, QStringLiteral("Q_Empresa_Report"), QStringLiteral(
        "SELECT E.RAZAO_SOCIAL, E.UF, E.ENDERECO || ', ' || E.NUMERO \"Filial\", E.CIDADE || '-' || E.CEP \"Endereço\",\n"
        "       E.CIDADE, E.CIDADE || ' - ' || E.UF CIDADE_UF, E.FONE FAX, E.CGC, ZORVA.FORMATA_CNPJ(E.CGC) CGC_FORMATADO,\n"
        "       E.INSCRICAO_ESTADUAL, ZORVA.FORMATA_RG_INSCRICAO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL_FORMATADO\n"
        "  FROM ZORVA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA"));

    // What the listed titles of a party were paid: settlements, invoice payments and reversals
    // (a reversed payment counts, its reversal takes it back).
    const auto membro = [](const QString& valor, const QString& origem) {
        return QStringLiteral("SELECT ") + valor + QStringLiteral(" V FROM ") + origem
               + QStringLiteral(" JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_TITULO_PAGAR\n"
                                "  WHERE ") + kListados + QStringLiteral(" AND ") + kParte + QStringLiteral(" = :codigo_fornecedor");
    };
    Q_Pagamento = consulta(this, QStringLiteral("Q_Pagamento"), QStringLiteral(
        "SELECT NVL(SUM(V), 0) VALOR_PAGO, :lista_valor_liquidado LISTA_VALOR_LIQUIDADO FROM (\n")
        + membro(QStringLiteral("X.VALOR_LIQUIDO"), QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO X")) + QStringLiteral("\nUNION ALL\n")
        + membro(QStringLiteral("X.VALOR_LIQUIDO"), QStringLiteral("ZORVA_FIN.PAGAMENTO_FATURA X")) + QStringLiteral("\nUNION ALL\n")
        + membro(QStringLiteral("X.VALOR_LIQUIDO"), QStringLiteral("ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO X")) + QStringLiteral("\nUNION ALL\n")
        + membro(QStringLiteral("-X.VALOR_LIQUIDO"), QStringLiteral("ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO X")) + QStringLiteral("\n) P"));

    Q_Recibo_layoutA = consulta(this, QStringLiteral("Q_Recibo_layoutA"), QStringLiteral(
        "SELECT /*PRG #4043*/ T.SEQUENCIAL_TITULO_PAGAR, T.VALOR, T.NUMERO_TITULO,\n"
        "       CASE WHEN TRUNC(SYSDATE) > TRUNC(T.DATA_VENCIMENTO_ORIGINAL)\n"
        "            THEN NVL(T.MULTA, 0) + (TRUNC(SYSDATE) - TRUNC(T.DATA_VENCIMENTO_ORIGINAL)) * NVL(T.MORA_DIARIA, 0) ELSE 0 END\n"
        "         + NVL(T.VALOR_JUROS, 0) ACRESCIMOS,\n"
        "       NVL(T.ABATIMENTO, 0) + CASE WHEN TRUNC(T.DATA_VENCIMENTO_ORIGINAL) > TRUNC(SYSDATE)\n"
        "            THEN NVL(T.DESCONTO_DIARIO, 0) * (TRUNC(T.DATA_VENCIMENTO_ORIGINAL) - TRUNC(SYSDATE)) ELSE 0 END DESCONTOS,\n"
        "       F.RAZAO_SOCIAL, F.ENDERECO || ', ' || F.NUMERO ENDERECO, F.CIDADE, F.UF,\n"
        "       DECODE(F.TIPO_PESSOA, 'F', ZORVA.FORMATA_CPF(F.CGC), ZORVA.FORMATA_CNPJ(F.CGC)) CGC, F.FONE, F.CODIGO_BANCO,\n"
        "       F.CODIGO_AGENCIA || '-' || F.DIGITO_AGENCIA CODIGO_AGENCIA,\n"
        "       F.CONTA_CORRENTE_FORNECEDOR || '-' || F.DIGITO_CONTA_CORRENTE CONTA_CORRENTE_FORNECEDOR,\n"
        "       'Recebemos de ' || UPPER(EM.RAZAO_SOCIAL) RECEBEMOS_DE, UPPER(EM.CIDADE) CIDADE_EMPRESA, T.DATA_VENCIMENTO\n"
        "  FROM ZORVA_FIN.TITULO_PAGAR T\n"
        "  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
        "  LEFT JOIN ZORVA_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
        " WHERE ") + kListados + QStringLiteral("\n ORDER BY T.SEQUENCIAL_TITULO_PAGAR"));
}

void TF_Titulo_Pagar_DataPagamento::B_OKClick(QObject* Sender)
{
    if (!data_pagamento->Date().isValid()) {
        ui::MessageDlg(QStringLiteral("Informe uma data válida !"), ui::mtError, ui::mbOK);
        data_pagamento->setFocus();
        throw ui::Abort();
    }
    setModalResult(ui::mrOk);
    TFilter::B_OKClick(Sender);
}

void TF_Titulo_Pagar_DataPagamento::Q_ReciboBeforeOpen(db::Dataset& DataSet)
{
    const QDate data = data_pagamento->Date();
    const bool valida = dataInformada_ && data.isValid() && data >= QDate(1970, 1, 1)
                        && data <= ui::Now().date().addDays(3650);
    DataSet.ParamByName(QStringLiteral("data")).SetValue(valida ? QVariant(QDateTime(data, QTime(0, 0))) : QVariant());
    DataSet.ParamByName(QStringLiteral("lista_valor_liquidado")).SetValue(v_lista_valor_liquidado);
}

void TF_Titulo_Pagar_DataPagamento::ImprimeRecibo(TF_Titulo_Pagar& lista)
{
    db::Dataset& titulos = *lista.Q_TituloPagar;
    if (titulos.IsEmpty())
        return;
    const QVariantList chaves = lista.DBGrid1->SelectedKeys(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
    if (chaves.isEmpty() || !chaves.contains(campo(titulos, "SEQUENCIAL_TITULO_PAGAR").Value())) {
        ui::MessageDlg(QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Título(s) !"), ui::mtInformation, ui::mbOK);
        lista.DBGrid1->setFocus();
        throw ui::Abort();
    }
    db::Connection& conexao = *db::Connection::byName(QStringLiteral("Data_Base"));
    db::Query::run(conexao, QStringLiteral("DELETE ZORVA.CLAUSULA_IN WHERE CHAVE = :chave"),
                   {{QStringLiteral("chave"), kChaveRecibo}});
    for (const QVariant& chave : chaves)
        db::Query::run(conexao, QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:chave, :numero)"),
                       {{QStringLiteral("chave"), kChaveRecibo}, {QStringLiteral("numero"), chave}});
    Q_Empresa_Report->Close();
    Q_Empresa_Report->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(campo(titulos, "CODIGO_EMPRESA").Value());
    Q_Empresa_Report->Open();

    const QString layout = ValorConfiguracao(QStringLiteral("IMPRIME_RECIBO_PAGAR")).toString();
    // Only the layouts that ask for it print the date the prompt holds; the others print today's.
    dataInformada_ = false;
    if (layout == QLatin1String("LAYOUT_C") || layout == QLatin1String("LAYOUT_D") || layout == QLatin1String("LAYOUT_F")) {
        TelaNaoDisponivel(QStringLiteral("Recibo de Pagamento"));
        return;
    }
    if (layout != QLatin1String("LAYOUT_B") && layout != QLatin1String("LAYOUT_E")) {
        Q_Recibo_layoutA->Close();
        Q_Recibo_layoutA->Open();
        imprimeLayoutA(&lista);
        return;
    }
    Q_Recibo->Close();
    Q_Recibo->Open();
    Q_Pagamento->Close();
    Q_Pagamento->ParamByName(QStringLiteral("codigo_fornecedor")).SetValue(campo(*Q_Recibo, "CODIGO_FORNECEDOR").Value());
    Q_Pagamento->ParamByName(QStringLiteral("lista_valor_liquidado")).SetValue(v_lista_valor_liquidado);
    Q_Pagamento->Open();
    if (campo(*Q_Pagamento, "VALOR_PAGO").AsFloat() <= 0) {
        ui::MessageDlg(QStringLiteral("Não existe pagamento para o título ") + campo(titulos, "NUMERO_TITULO").AsString()
                           + QStringLiteral("!"),
                       ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    imprimeLayoutB(&lista, layout == QLatin1String("LAYOUT_E"));
}

void TF_Titulo_Pagar_DataPagamento::imprimeLayoutB(QWidget* dono, bool vencimentos)
{
    report::Report relatorio;
    relatorio.name = vencimentos ? QStringLiteral("ppReport5") : QStringLiteral("ppReport1");
    relatorio.title = QStringLiteral("Recibo");
    relatorio.dataset = QStringLiteral("Q_Recibo");
    relatorio.copiesPerPage = 2;
    report::bindDataset(relatorio, relatorio.dataset, *Q_Recibo);
    db::Dataset& empresa = *Q_Empresa_Report;
    const QDate data = Q_Recibo->ParamByName(QStringLiteral("data")).Value().isNull()
                           ? ui::Now().date()
                           : Q_Recibo->ParamByName(QStringLiteral("data")).Value().toDateTime().date();

    report::Band& detalhe = relatorio.detail();
    detalhe.height = 130;
    logotipo(detalhe);
    auto& via = detalhe.add<report::SystemItem>(QStringLiteral("lblVia"));
    via.setGeometry(170, 0, 20, 5);
    via.value = report::SystemValue::CopyNumber;
    rotulo(detalhe, {QStringLiteral("lblVia2"), QStringLiteral("ª Via"), 175, 0, 15});
    rotulo(detalhe, {{}, QStringLiteral("  Recibo"), 35, 0, 40, true});
    rotulo(detalhe, {{}, QStringLiteral("Valor Recebido"), 110, 0, 30, true});
    rotulo(detalhe, {{}, QStringLiteral("R$"), 140, 0, 8});
    auto& valorRecebido = rotulo(detalhe, {QStringLiteral("lblValorRecebido"), {}, 148, 0, 25});
    const std::pair<const char*, QString> blocoEmpresa[] = {
        {"Empresa", campo(empresa, "RAZAO_SOCIAL").AsString()},
        {"Filial", empresa.FieldByName(QStringLiteral("Filial")).AsString()},
        {"Endereço", empresa.FieldByName(QStringLiteral("Endereço")).AsString()},
        {"Inscr. Est.", campo(empresa, "INSCRICAO_ESTADUAL").AsString()},
        {"CNPJ", campo(empresa, "CGC").AsString()},
        {"Fone/Fax", campo(empresa, "FAX").AsString()},
    };
    double topo = 14;
    for (const auto& [titulo, valor] : blocoEmpresa) {
        rotulo(detalhe, {{}, QString::fromUtf8(titulo), 0, topo, 25, true});
        rotulo(detalhe, {{}, valor, 25, topo, 120});
        topo += 5;
    }
    topo += 2;
    rotulo(detalhe, {{}, QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da firma"), 0, topo, 120});
    rotulo(detalhe, {{}, campo(empresa, "RAZAO_SOCIAL").AsString(), 120, topo, 70, true});
    topo += 6;
    rotulo(detalhe, {{}, QStringLiteral("a importância líquida de R$"), 0, topo, 50});
    auto& importancia = rotulo(detalhe, {QStringLiteral("lblImportancia"), {}, 50, topo, 30});
    topo += 5;
    auto& extenso = rotulo(detalhe, {QStringLiteral("lblExtenso"), {}, 0, topo, 190});
    topo += 6;
    rotulo(detalhe, {{}, QStringLiteral("referente ao pagamento do(s):"), 0, topo, 60});
    topo += 5;
    rotulo(detalhe, {{}, QStringLiteral("Título(s):"), 0, topo, 25, true});
    campoRelatorio(detalhe, relatorio.dataset, QStringLiteral("NUMERO_TITULO"), 25, topo, 165);
    topo += 5;
    rotulo(detalhe, {{}, QStringLiteral("Emissão(ões):"), 0, topo, 25, true});
    campoRelatorio(detalhe, relatorio.dataset, QStringLiteral("EMISSAO"), 25, topo, 165);
    topo += 5;
    if (vencimentos) {
        rotulo(detalhe, {{}, QStringLiteral("Vencimento(s):"), 0, topo, 25, true});
        campoRelatorio(detalhe, relatorio.dataset, QStringLiteral("VENCIMENTO"), 25, topo, 165);
        topo += 5;
    }
    topo += 2;
    rotulo(detalhe, {{}, QStringLiteral("Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, "
                                        "nada mais tendo a receber. "), 0, topo, 190});
    topo += 6;
    rotulo(detalhe, {{}, campo(empresa, "CIDADE").AsString() + QStringLiteral(", ") + dataPorExtenso(data), 0, topo, 120});
    topo += 12;
    rotulo(detalhe, {{}, QStringLiteral("Assinatura"), 0, topo, 40});
    topo += 6;
    const std::pair<const char*, const char*> blocoFornecedor[] = {
        {"Nome", "RAZAO_SOCIAL_FORNECEDOR"}, {"Endereço", "ENDERECO_FORNECEDOR"}, {"Cidade", "CIDADE_FORNECEDOR"},
        {"CPF/CNPJ:", "CGC"}};
    for (const auto& [titulo, nome] : blocoFornecedor) {
        rotulo(detalhe, {{}, QString::fromUtf8(titulo), 0, topo, 25, true});
        campoRelatorio(detalhe, relatorio.dataset, QString::fromLatin1(nome), 25, topo, 165);
        topo += 5;
    }
    // Each receipt: what its party was paid, and the titles' value in words.
    detalhe.beforePrint = [&, this](report::Band&) {
        Q_Pagamento->Close();
        Q_Pagamento->ParamByName(QStringLiteral("codigo_fornecedor")).SetValue(relatorio.value(QStringLiteral("CODIGO_FORNECEDOR")));
        Q_Pagamento->Open();
        const QString pago = text::FormatFloat(kFormatoValor, campo(*Q_Pagamento, "VALOR_PAGO").AsFloat());
        valorRecebido.text = pago;
        importancia.text = pago;
        extenso.text = QStringLiteral("(") + porExtenso(relatorio.value(QStringLiteral("VALOR_TITULO")).toDouble())
                       + QStringLiteral(")");
    };
    MostraRelatorio(relatorio, dono);
}

void TF_Titulo_Pagar_DataPagamento::imprimeLayoutA(QWidget* dono)
{
    report::Report relatorio;
    relatorio.name = QStringLiteral("ppReport4");
    relatorio.title = QStringLiteral("Recibo");
    relatorio.dataset = QStringLiteral("Q_Recibo_layoutA");
    report::bindDataset(relatorio, relatorio.dataset, *Q_Recibo_layoutA);
    report::Band& detalhe = relatorio.detail();
    detalhe.height = 110;
    logotipo(detalhe);
    rotulo(detalhe, {{}, QStringLiteral("R E C I B O"), 70, 0, 60, true});
    campoRelatorio(detalhe, relatorio.dataset, QStringLiteral("RECEBEMOS_DE"), 0, 16, 190);
    rotulo(detalhe, {{}, QStringLiteral("A Importância de :"), 0, 22, 35});
    auto& extenso = rotulo(detalhe, {QStringLiteral("lblExtenso"), {}, 35, 22, 155});
    rotulo(detalhe, {{}, QStringLiteral("Referente a:"), 0, 28, 35});
    campoRelatorio(detalhe, relatorio.dataset, QStringLiteral("NUMERO_TITULO"), 35, 28, 60);
    const std::pair<const char*, const char*> banco[] = {
        {"BANCO", "CODIGO_BANCO"}, {"AGENCIA", "CODIGO_AGENCIA"}, {"C/ CORRENTE", "CONTA_CORRENTE_FORNECEDOR"}};
    double esquerda = 0;
    for (const auto& [titulo, nome] : banco) {
        rotulo(detalhe, {{}, QString::fromUtf8(titulo), esquerda, 36, 30, true});
        campoRelatorio(detalhe, relatorio.dataset, QString::fromLatin1(nome), esquerda, 41, 30);
        esquerda += 40;
    }
    const std::pair<const char*, const char*> valores[] = {
        {"VALOR .....................", "VALOR"}, {"ACRÉSCIMOS..........", "ACRESCIMOS"},
        {"DESCONTOS...........", "DESCONTOS"}, {"LÍQUIDO...................", "VALOR_LIQUIDO"}};
    double topo = 50;
    for (const auto& [titulo, nome] : valores) {
        rotulo(detalhe, {{}, QString::fromUtf8(titulo), 0, topo, 40});
        rotulo(detalhe, {{}, QStringLiteral("R$"), 40, topo, 8});
        if (QLatin1String(nome) == QLatin1String("VALOR_LIQUIDO")) {
            rotulo(detalhe, {QStringLiteral("lblLiquido"), {}, 48, topo, 30});
        } else {
            auto& valor = campoRelatorio(detalhe, relatorio.dataset, QString::fromLatin1(nome), 48, topo, 30);
            valor.displayFormat = kFormatoValor;
        }
        topo += 5;
    }
    auto& data = rotulo(detalhe, {QStringLiteral("lblData"), {}, 0, topo + 4, 120});
    topo += 16;
    const std::pair<const char*, const char*> fornecedor[] = {
        {"", "RAZAO_SOCIAL"}, {"", "ENDERECO"}, {"", "CIDADE"}, {"", "UF"}, {"CNPJ/CPF:", "CGC"}, {"FONE:", "FONE"}};
    for (const auto& [titulo, nome] : fornecedor) {
        if (*titulo)
            rotulo(detalhe, {{}, QString::fromUtf8(titulo), 0, topo, 20, true});
        campoRelatorio(detalhe, relatorio.dataset, QString::fromLatin1(nome), 20, topo, 170);
        topo += 5;
    }
    auto& liquido = relatorio.item<report::LabelItem>(QStringLiteral("lblLiquido"));
    detalhe.beforePrint = [&](report::Band&) {
        const double valor = relatorio.value(QStringLiteral("VALOR")).toDouble();
        const double total = valor + relatorio.value(QStringLiteral("ACRESCIMOS")).toDouble()
                             - relatorio.value(QStringLiteral("DESCONTOS")).toDouble();
        liquido.text = text::FormatFloat(kFormatoValor, total);
        extenso.text = QStringLiteral("(") + porExtenso(valor) + QStringLiteral(")");
        data.text = relatorio.value(QStringLiteral("CIDADE_EMPRESA")).toString() + QStringLiteral(", ")
                    + dataPorExtenso(relatorio.value(QStringLiteral("DATA_VENCIMENTO")).toDateTime().date());
    };
    MostraRelatorio(relatorio, dono);
}

} // namespace zorva
