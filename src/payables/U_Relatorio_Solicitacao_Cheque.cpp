#include "U_Relatorio_Solicitacao_Cheque.h"

#include "U_Titulo_Pagar.h"

#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"
#include "shell/U_Relatorio_Default5.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Items.h"
#include "platform/report/Spooler.h"
#include "platform/text/Format.h"

namespace zorva {

namespace {

constexpr double kAltura = 5;
const QString kDados = QStringLiteral("Q_Relatorio");
const QString kLista = QStringLiteral("Q_TituloPagar");

template <class T>
T& item(report::Band& banda, const QString& nome, double esquerda, double topo, double largura)
{
    T& novo = banda.add<T>(nome);
    novo.setGeometry(esquerda, topo, largura, kAltura);
    return novo;
}

report::LabelItem& rotulo(report::Band& banda, const QString& texto, double esquerda, double topo, double largura,
                          bool negrito = false)
{
    auto& novo = item<report::LabelItem>(banda, {}, esquerda, topo, largura);
    novo.text = texto;
    novo.font.bold = negrito;
    return novo;
}

struct Coluna {
    QString titulo;
    QString campo;
    double largura;
    bool valor;
};

// A column of a list: its bold title, a point smaller than the rows, in `titulos` at `topo`, its
// field on the detail band; money right-aligned with two decimals; columns a millimetre apart.
void coluna(report::Band& titulos, double topo, report::Band& detalhe, const QString& dados, const Coluna& c, double esquerda)
{
    auto& titulo = rotulo(titulos, c.titulo, esquerda, topo, c.largura - 1, true);
    titulo.font.size = 9;
    auto& campo = item<report::FieldItem>(detalhe, c.campo, esquerda, 0, c.largura - 1);
    campo.dataset = dados;
    campo.field = c.campo;
    if (c.valor) {
        titulo.align = report::Align::Right;
        campo.displayFormat = QStringLiteral(",0.00");
        campo.align = report::Align::Right;
    }
}

} // namespace

TF_Relatorio_Solicitacao_Cheque::TF_Relatorio_Solicitacao_Cheque(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("F_Relatorio_Solicitacao_Cheque"));
    Q_Relatorio = new db::Dataset(this);
    Q_Relatorio->setObjectName(kDados);
    Q_Relatorio->SetDatabaseName(QStringLiteral("Data_Base"));
    criaRelatorio();
}

void TF_Relatorio_Solicitacao_Cheque::criaRelatorio()
{
    QuickRep.name = QStringLiteral("QuickRep");
    QuickRep.title = QStringLiteral("Solicitação de Cheque");
    QuickRep.dataset = kDados;
    report::bindDataset(QuickRep, kDados, *Q_Relatorio);
    report::Band& cabecalho = QuickRep.pageHeader();
    cabecalho.height = 12;
    auto& titulo = rotulo(cabecalho, QuickRep.title, 0, 0, QuickRep.bandWidth(), true);
    titulo.align = report::Align::Center;
    const Coluna colunas[] = {
        {QStringLiteral("Chave"), QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), 15, false},
        {QStringLiteral("Número"), QStringLiteral("NUMERO_TITULO"), 24, false},
        {QStringLiteral("Favorecido"), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), 72, false},
        {QStringLiteral("Vencimento"), QStringLiteral("DATA_VENCIMENTO"), 23, false},
        {QStringLiteral("Valor"), QStringLiteral("VALOR"), 20, true},
        {QStringLiteral("Mora"), QStringLiteral("VALOR_MORA"), 17, true},
        {QStringLiteral("Desconto"), QStringLiteral("VALOR_DESCONTO"), 19, true},
    };
    report::Band& detalhe = QuickRep.detail();
    detalhe.height = kAltura;
    double esquerda = 0;
    for (const Coluna& c : colunas) {
        coluna(cabecalho, 6, detalhe, kDados, c, esquerda);
        esquerda += c.largura;
    }
}

void TF_Relatorio_Solicitacao_Cheque::Imprime(const QVariantList& chaves, const ui::PrintSetup& impressora)
{
    TF_Relatorio_Solicitacao_Cheque relatorio;
    QStringList marcas;
    for (int i = 0; i < chaves.size(); ++i)
        marcas << QStringLiteral(":K%1").arg(i);
    relatorio.Q_Relatorio->SQL.SetText(
        // A title not yet due owes no interest (the days late are never below 0).
        QStringLiteral("SELECT V.*, V.MORA_DIARIA * GREATEST(TRUNC(TRUNC(SYSDATE) - TRUNC(V.DATA_VENCIMENTO)), 0) VALOR_MORA,\n"
                       "       DECODE(V.TIPO_DESCONTO, 'P', V.VALOR * V.DESCONTO / 100, 'V', V.DESCONTO) VALOR_DESCONTO\n"
                       "  FROM ZORVA_FIN.V_TITULO_PAGAR V WHERE V.SEQUENCIAL_TITULO_PAGAR IN (")
        + marcas.join(QStringLiteral(", ")) + QStringLiteral(")\n ORDER BY V.SEQUENCIAL_TITULO_PAGAR"));
    for (int i = 0; i < chaves.size(); ++i)
        relatorio.Q_Relatorio->ParamByName(QStringLiteral("K%1").arg(i)).SetValue(chaves[i]);
    relatorio.Q_Relatorio->Open();
    if (!impressora.outputFile.isEmpty()) {
        report::PrinterOptions arquivo;
        arquivo.outputFile = impressora.outputFile;
        arquivo.copies = impressora.copies;
        relatorio.QuickRep.print(arquivo);
        return;
    }
    report::PrintJob trabalho;
    trabalho.printer = impressora.printer;
    trabalho.copies = impressora.copies;
    trabalho.title = relatorio.QuickRep.title;
    report::Spooler::instance().print(relatorio.QuickRep.generate(), trabalho);
}

void ImprimeListaTitulosPagar(TF_Titulo_Pagar& lista)
{
    db::Dataset& titulos = *lista.Q_TituloPagar;
    report::Report relatorio;
    relatorio.name = QStringLiteral("ppRelatorio");
    relatorio.title = QStringLiteral("Listagem de Títulos a Pagar");
    relatorio.dataset = kLista;
    report::bindDataset(relatorio, kLista, titulos);

    // Landscape: the eleven columns with the supplier's whole name and the totals' figures.
    relatorio.page.orientation = report::Orientation::Landscape;
    report::Band& cabecalho = relatorio.pageHeader();
    cabecalho.height = 24;
    auto& logo = cabecalho.add<report::ImageItem>(QStringLiteral("ppImage1"));
    logo.setGeometry(relatorio.bandWidth() - 30, 0, 30, 12);
    relatorio.beforePrint = [&logo](report::Report&) {
        try {
            logo.picture = LogotipoEmpresa();
        } catch (const std::exception&) {
            // The list prints without the logo.
        }
    };
    auto& titulo = rotulo(cabecalho, relatorio.title, 0, 0, relatorio.bandWidth(), true);
    titulo.align = report::Align::Center;
    const auto marca = [](const ui::TCheckBox* caixa) {
        return (caixa->Checked() ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + caixa->text();
    };
    rotulo(cabecalho, marca(lista.CheckBox1), 0, 8, 30);
    rotulo(cabecalho, marca(lista.CheckBox2), 30, 8, 30);
    rotulo(cabecalho, marca(lista.CheckBox3), 60, 8, 30);
    rotulo(cabecalho, marca(lista.CheckBox4), 90, 8, 30);
    rotulo(cabecalho, QStringLiteral("Empresa:"), 0, 14, 20, true);
    rotulo(cabecalho, lista.Combo_Empresa->currentText(), 20, 14, 150);

    const Coluna colunas[] = {
        {QStringLiteral("Emp."), QStringLiteral("CODIGO_EMPRESA"), 11, false},
        {QStringLiteral("Chave"), QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), 16, false},
        {QStringLiteral("Esp."), QStringLiteral("CODIGO_ESPECIE"), 11, false},
        {QStringLiteral("Número"), QStringLiteral("NUMERO_TITULO"), 24, false},
        {QStringLiteral("Favorecido"), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), 66, false},
        {QStringLiteral("Emissão"), QStringLiteral("DATA_EMISSAO"), 23, false},
        {QStringLiteral("Vencimento"), QStringLiteral("DATA_VENCIMENTO"), 23, false},
        {QStringLiteral("Vr. Original"), QStringLiteral("VALOR"), 25, true},
        {QStringLiteral("Vr. Aberto"), QStringLiteral("VALOR_ABERTO"), 25, true},
        {QStringLiteral("Vr. Atualizado"), QStringLiteral("VALOR_ATUALIZADO"), 28, true},
        {QStringLiteral("Vr.Pago"), QStringLiteral("VALOR_PAGO"), 25, true},
    };
    report::Band& titulos_ = relatorio.columnHeader();
    titulos_.height = kAltura + 1;
    titulos_.frame = true;
    report::Band& detalhe = relatorio.detail();
    detalhe.height = kAltura;
    report::Band& resumo = relatorio.summary();
    resumo.height = kAltura + 2;
    rotulo(resumo, QStringLiteral("Total"), 0, 1, 20, true);

    // The sums of the money columns over the rows shown.
    std::map<QString, double> somas;
    const db::Bookmark atual = titulos.GetBookmark();
    titulos.DisableControls();
    for (titulos.First(); !titulos.Eof(); titulos.Next())
        for (const Coluna& c : colunas)
            if (c.valor)
                somas[c.campo] += titulos.FieldByName(c.campo).AsFloat();
    if (!atual.IsNull())
        titulos.GotoBookmark(atual);
    titulos.EnableControls();

    double esquerda = 0;
    for (const Coluna& c : colunas) {
        coluna(titulos_, 0.5, detalhe, kLista, c, esquerda);
        if (c.valor) {
            auto& total = rotulo(resumo, text::FormatFloat(QStringLiteral(",0.00"), somas[c.campo]), esquerda, 1,
                                 c.largura - 1, true);
            total.align = report::Align::Right;
        }
        esquerda += c.largura;
    }

    report::Band& rodape = relatorio.pageFooter();
    rodape.height = 8;
    rotulo(rodape, kRotuloProduto, 0, 2, 90);
    rotulo(rodape, QStringLiteral("Emissão:"), 100, 2, 18, true);
    auto& emissao = item<report::SystemItem>(rodape, QStringLiteral("ppSystemVariable1"), 118, 2, 45);
    emissao.value = report::SystemValue::DateTime;
    emissao.format = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    rotulo(rodape, QStringLiteral("Usuário: ") + UsuarioBanco(), 200, 2, 77);

    titulos.DisableControls();
    struct Reabilita {
        db::Dataset& dados;
        ~Reabilita() { dados.EnableControls(); }
    } reabilita{titulos};
    MostraRelatorio(relatorio, &lista);
}

} // namespace zorva
