#include "U_Titulo_Pagar.h"

#include "ConsultasPagar.h"
#include "TituloPagarSql.h"
#include "U_Relatorio_Solicitacao_Cheque.h"
#include "U_Titulo_Pagar_DataPagamento.h"
#include "U_Titulo_Pagar_Detalhe/U_Titulo_Pagar_Detalhe.h"

#include "cte/LinhasCte.h"
#include "cte/ServicoTela.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>

namespace zorva {

TF_Titulo_Pagar* F_Titulo_Pagar = nullptr;

namespace {

using titulo_pagar::Inteiro;
using titulo_pagar::Valor;

const QStringList kOperadoresData = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                                     QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
const QStringList kOperadoresTexto = {QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                                      QStringLiteral("Finalizado"), QStringLiteral("="),
                                      QStringLiteral("<"),        QStringLiteral("<="),
                                      QStringLiteral(">"),        QStringLiteral(">="),
                                      QStringLiteral("<>")};

const QString kEmpresas = QStringLiteral(
    "SELECT 0 CODIGO_EMPRESA, '<Todas>' EMPRESA FROM DUAL\n"
    "UNION ALL\n"
    "SELECT CODIGO_EMPRESA, '(' || LPAD(CODIGO_EMPRESA, 2, '0') || ') ' || RAZAO_SOCIAL EMPRESA\n"
    "  FROM ZORVA_FIS.EMPRESA WHERE ZORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n"
    "ORDER BY 2");

using titulo_pagar::campo;

bool camposNumericos(int indice)
{
    return indice == 1 || indice == 9;
}

bool camposData(int indice)
{
    return indice >= 6 && indice <= 8;
}

QString sim(bool marcado)
{
    return marcado ? QStringLiteral("S") : QStringLiteral("N");
}

QDateTime hojeServidor()
{
    return QDateTime(DataHoraServidor().date(), QTime(0, 0));
}

QDateTime hojeLocal()
{
    return QDateTime(ui::Now().date(), QTime(0, 0));
}

QString dataCurta(const QDateTime& data)
{
    return text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), data);
}

} // namespace

TF_Titulo_Pagar::TF_Titulo_Pagar(QWidget* owner) : TF_EntryGrid2(owner, QStringLiteral("F_Titulo_Pagar"))
{
    F_Titulo_Pagar = this;
    setCaption(QStringLiteral("Título a Pagar"));
    criaConsulta();
    criaPesquisa();
    criaGrade();
    // Room for a dozen titles and the grid's main columns.
    resize(1180, 640);
    MainTable = Q_TituloPagar;
    Grid = DBGrid1;

    b_solicitacao = AddToolButton(*ToolBar1, QStringLiteral("b_solicitacao"), QStringLiteral("Solicitação de C&heque"),
                                  QStringLiteral("Solicitação de Cheque"));
    B_Recibo = AddToolButton(*ToolBar1, QStringLiteral("B_Recibo"), QStringLiteral("&Recibo"),
                             QStringLiteral("Imprime o recibo de pagamento"));
    B_Print->setEnabled(true);
    B_Novo->OnClick = ui::handler(this, &TF_Titulo_Pagar::B_NovoClick);
    B_Altera->OnClick = ui::handler(this, &TF_Titulo_Pagar::B_AlteraClick);
    B_Exclui->OnClick = ui::handler(this, &TF_Titulo_Pagar::B_ExcluiClick);
    B_Print->OnClick = ui::handler(this, &TF_Titulo_Pagar::B_PrintClick);
    B_Recibo->OnClick = ui::handler(this, &TF_Titulo_Pagar::B_ReciboClick);
    b_solicitacao->OnClick = ui::handler(this, &TF_Titulo_Pagar::b_solicitacaoClick);
    OnShow = ui::handler(this, &TF_Titulo_Pagar::FormShow);
    OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) { FormKeyDown(sender, key, shift); };

    F_Titulo_Pagar_Detalhe = new TF_Titulo_Pagar_Detalhe(*this);
    F_Titulo_Pagar_DataPagamento = new TF_Titulo_Pagar_DataPagamento(this);
    sql_titulo_pagar = Q_TituloPagar->SQL.Text();
    v_origem = QStringLiteral("O");
    vCapitalGiro = false;
    Q_BloqueiaAlteracaoTitulo->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(EmpresaAtual());
    Q_BloqueiaAlteracaoTitulo->Open();
}

TF_Titulo_Pagar::~TF_Titulo_Pagar()
{
    // The editor reads this list's title row while its controls follow the row: it goes first,
    // while the list is still whole.
    delete F_Titulo_Pagar_Detalhe;
    F_Titulo_Pagar_Detalhe = nullptr;
    delete F_Titulo_Pagar_DataPagamento;
    F_Titulo_Pagar_DataPagamento = nullptr;
    if (F_Titulo_Pagar == this)
        F_Titulo_Pagar = nullptr;
}

void TF_Titulo_Pagar::criaConsulta()
{
    Q_TituloPagar = new db::Dataset(this);
    Q_TituloPagar->setObjectName(QStringLiteral("Q_TituloPagar"));
    Q_TituloPagar->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_TituloPagar->SQL.SetLines(titulo_pagar::SqlLista());
    UPD_TituloPagar = new db::UpdateSql(this);
    UPD_TituloPagar->setObjectName(QStringLiteral("UPD_TituloPagar"));
    UPD_TituloPagar->InsertSQL.SetText(titulo_pagar::SqlInsere());
    UPD_TituloPagar->ModifySQL.SetText(titulo_pagar::SqlAltera());
    UPD_TituloPagar->DeleteSQL.SetText(titulo_pagar::SqlExclui());
    Q_TituloPagar->SetCachedUpdates(true);
    Q_TituloPagar->SetUpdateObject(UPD_TituloPagar);
    // Amounts the routines compute: money even when the first rows hold whole values, since the
    // editor writes cents into them.
    for (const char* nome : {"VALOR_TITULO", "VALOR_LIQUIDO", "VALOR_ABERTO", "VALOR_ATUALIZADO", "VALOR_ATUALIZADO_DOLAR",
                             "VALOR_LIQUIDO_DOLAR", "COTACAO_HOJE", "VALOR_CAMBIO", "VALOR_TOTAL"})
        Q_TituloPagar->AddField(QLatin1String(nome), db::FieldType::Float);
    DS_TituloPagar = new db::DataSource(this);
    DS_TituloPagar->setObjectName(QStringLiteral("DS_TituloPagar"));
    DS_TituloPagar->SetDataSet(Q_TituloPagar);

    Q_TituloPagar->BeforeOpen = [this](db::Dataset& ds) { Q_TituloPagarBeforeOpen(ds); };
    Q_TituloPagar->AfterOpen = [this](db::Dataset& ds) { Q_TituloPagarAfterOpen(ds); };
    Q_TituloPagar->AfterInsert = [this](db::Dataset& ds) { Q_TituloPagarAfterInsert(ds); };
    Q_TituloPagar->BeforePost = [this](db::Dataset& ds) { Q_TituloPagarBeforePost(ds); };
    Q_TituloPagar->AfterPost = [this](db::Dataset& ds) { Q_TituloPagarAfterPost(ds); };
    Q_TituloPagar->AfterEdit = [this](db::Dataset& ds) { Q_TituloPagarAfterEdit(ds); };
    Q_TituloPagar->BeforeDelete = [this](db::Dataset& ds) { Q_TituloPagarBeforeDelete(ds); };

    Q_Empresa = new db::Dataset(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Empresa->SQL.SetText(kEmpresas);

    Q_BloqueiaAlteracaoTitulo = new db::Dataset(this);
    Q_BloqueiaAlteracaoTitulo->setObjectName(QStringLiteral("Q_BloqueiaAlteracaoTitulo"));
    Q_BloqueiaAlteracaoTitulo->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_BloqueiaAlteracaoTitulo->SQL.SetText(QStringLiteral(
        "SELECT NVL(MAX(ALTERA_TITULO_PAGAR), 0) ALTERA_TITULO_PAGAR FROM ZORVA_FIN.PARAMETROS"
        " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
}

void TF_Titulo_Pagar::criaPesquisa()
{
    auto* painel = new ui::TPanel(this, QStringLiteral("Panel1"));
    auto* linha = new QHBoxLayout(painel);
    Combo_Empresa = new ui::TComboBox(painel, QStringLiteral("Combo_Empresa"));
    CheckBox1 = new ui::TCheckBox(painel, QStringLiteral("CheckBox1"), QStringLiteral("Abertos"));
    CheckBox2 = new ui::TCheckBox(painel, QStringLiteral("CheckBox2"), QStringLiteral("Liquidados"));
    CheckBox3 = new ui::TCheckBox(painel, QStringLiteral("CheckBox3"), QStringLiteral("Vencidos"));
    CheckBox4 = new ui::TCheckBox(painel, QStringLiteral("CheckBox4"), QStringLiteral("PagFor"));
    CheckBox1->setChecked(true);
    ComboBox1 = new ui::TComboBox(painel, QStringLiteral("ComboBox1"));
    ComboBox1->setItems(titulo_pagar::CamposPesquisa());
    ComboBox2 = new ui::TComboBox(painel, QStringLiteral("ComboBox2"));
    ComboBox2->setItems(kOperadoresTexto);
    RG_Caixa = new ui::TRadioGroup(painel, QStringLiteral("RG_Caixa"));
    RG_Caixa->setItems({QStringLiteral("Maiúsculas"), QStringLiteral("Minúsculas"), QStringLiteral("Idêntico")});
    RG_Caixa->setItemIndex(0);
    Word_Search = new ui::TEdit(painel, QStringLiteral("Word_Search"));
    Word_Search->setMinimumWidth(180);
    B_Pesquisa = new ui::TButton(painel, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisa"));
    for (QWidget* controle : std::initializer_list<QWidget*>{Combo_Empresa, CheckBox1, CheckBox2, CheckBox3, CheckBox4,
                                                             ComboBox1, ComboBox2, RG_Caixa, Word_Search, B_Pesquisa})
        linha->addWidget(controle);
    FormColumn(*this).addWidget(painel);

    Combo_Empresa->OnCloseUp = ui::handler(this, &TF_Titulo_Pagar::Combo_EmpresaCloseUp);
    ComboBox1->OnChange = ui::handler(this, &TF_Titulo_Pagar::ComboBox1Change);
    CheckBox4->OnClick = ui::handler(this, &TF_Titulo_Pagar::CheckBox4Click);
    CheckBox2->OnClick = ui::handler(this, &TF_Titulo_Pagar::CheckBox2Click);
    B_Pesquisa->OnClick = ui::handler(this, &TF_Titulo_Pagar::B_PesquisaClick);
    ui::searchOnEnter(*Word_Search, [this] { B_Pesquisa->Click(); });
}

void TF_Titulo_Pagar::criaGrade()
{
    DBGrid1 = new ui::TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_TituloPagar);
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setMultiSelect(true);
    const std::pair<const char*, const char*> colunas[] = {
        {"CODIGO_EMPRESA", "Empresa"},
        {"SEQUENCIAL_TITULO_PAGAR", "Chave"},
        {"CODIGO_ESPECIE", "Espécie"},
        {"NUMERO_TITULO", "Número"},
        {"CODIGO_CLIENTE_FORNECEDOR", "Fornecedor"},
        {"RAZAO_SOCIAL_FORNECEDOR", "Favorecido"},
        {"DATA_VENCIMENTO", "Vencimento"},
        {"CIFRA", "Moeda"},
        {"VALOR", "Valor"},
        {"SITUACAO", "Situação"},
        {"RETORNO", "PagFor"},
        {"VALOR_ATUALIZADO", "Valor Atualizado"},
        {"VALOR_PAGO", "Valor Pago"},
        {"NUMERO_TITULO_BANCO", "Nº Título Banco"},
        {"DATA_VENCIMENTO_ORIGINAL", "Vencto Original"},
        {"DATA_BAIXA", "Liquidação"},
        {"TIPO_BAIXA", "Tipo Baixa"},
        {"DESCRICAO_MODALIDADE_PAGAMENTO", "Modalidade Pagamento"},
        {"CODIGO_BANCO_PAGAMENTO", "Banco Pagamento"},
        {"CODIGO_AGENCIA_PAGAMENTO", "Agência Pagamento"},
        {"NUMERO_CONTA_PAGAMENTO", "Conta Corrente Pagamento"},
        {"DOCUMENTO_PAGAMENTO", "Documento Pagamento"},
    };
    for (const auto& [campoGrade, titulo] : colunas)
        DBGrid1->AddColumn(QString::fromUtf8(campoGrade), QString::fromUtf8(titulo));
    // The columns take the width of their titles and texts ("PagFor" its picture too).
    DBGrid1->setFitColumnsToContent(true);
    DBGrid1->OnCellStyle = [this](const ui::GridRow& row, ui::TColumn& column, ui::TCellStyle& style) {
        DBGrid1DrawColumnCell(row, column, style);
    };
    DBGrid1->OnTitleClick = [this](ui::TColumn& column) { OnCliqueTitulo(column); };
    DBGrid1->OnDblClick = [this](QObject*) { B_Altera->Click(); };
    FormColumn(*this).addWidget(DBGrid1, 1);
}

void TF_Titulo_Pagar::carregaEmpresas()
{
    Q_Empresa->Close();
    Q_Empresa->Open();
    QStringList nomes;
    codigosEmpresa_.clear();
    for (Q_Empresa->First(); !Q_Empresa->Eof(); Q_Empresa->Next()) {
        codigosEmpresa_ << int(campo(*Q_Empresa, "CODIGO_EMPRESA").AsInteger());
        nomes << campo(*Q_Empresa, "EMPRESA").AsString();
    }
    Combo_Empresa->setItems(nomes);
}

int TF_Titulo_Pagar::EmpresaEscolhida() const
{
    const int indice = Combo_Empresa->ItemIndex();
    return indice >= 0 && indice < codigosEmpresa_.size() ? codigosEmpresa_[indice] : 0;
}

void TF_Titulo_Pagar::EscolheEmpresa(int codigo)
{
    if (codigosEmpresa_.isEmpty())
        carregaEmpresas();
    Combo_Empresa->setItemIndex(int(codigosEmpresa_.indexOf(codigo)));
}

void TF_Titulo_Pagar::FormShow(QObject* Sender)
{
    carregaEmpresas();
    EscolheEmpresa(0);
    ComboBox1->setItemIndex(0);
    ComboBox2->setItemIndex(0);
    B_PesquisaClick(Sender);
    B_Recibo->setVisible(titulo_pagar::Configuracao(QStringLiteral("Recibo_Titulo_Pagar")) == 1);
    titulo = false;
    utiliza_devolucao = 0;
    v_CadastroContrato = false;
    v_origem = QStringLiteral("T");
    TF_EntryGrid2::FormShow(Sender);
}

void TF_Titulo_Pagar::FormKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F9)
        B_Pesquisa->Click();
}

void TF_Titulo_Pagar::B_PesquisaClick(QObject*)
{
    ui::WaitCursor espera;
    Q_TituloPagar->Close();
    Q_TituloPagar->SQL.SetText(sql_titulo_pagar);
    Q_TituloPagar->ParamByName(QStringLiteral("EMPRESA")).SetValue(EmpresaEscolhida());
    Q_TituloPagar->ParamByName(QStringLiteral("USUARIO")).SetValue(UsuarioBanco());
    Q_TituloPagar->ParamByName(QStringLiteral("CHAVE")).SetValue(0);
    Q_TituloPagar->ParamByName(QStringLiteral("ABERTO")).SetValue(sim(CheckBox1->Checked()));
    Q_TituloPagar->ParamByName(QStringLiteral("LIQUIDADO")).SetValue(sim(CheckBox2->Checked()));
    Q_TituloPagar->ParamByName(QStringLiteral("VENCIDO")).SetValue(sim(CheckBox3->Checked()));
    Q_TituloPagar->ParamByName(QStringLiteral("RETORNO_PAGFOR")).SetValue(CheckBox4->Checked() ? 1 : 0);
    Q_TituloPagar->Open();
}

void TF_Titulo_Pagar::Combo_EmpresaCloseUp(QObject*)
{
    Q_TituloPagar->Close();
    Q_TituloPagar->ParamByName(QStringLiteral("EMPRESA")).SetValue(EmpresaEscolhida());
    Q_TituloPagar->ParamByName(QStringLiteral("ABERTO")).SetValue(sim(CheckBox1->Checked()));
    Q_TituloPagar->ParamByName(QStringLiteral("LIQUIDADO")).SetValue(sim(CheckBox2->Checked()));
    Q_TituloPagar->ParamByName(QStringLiteral("VENCIDO")).SetValue(sim(CheckBox3->Checked()));
    Q_TituloPagar->Open();
}

void TF_Titulo_Pagar::ComboBox1Change(QObject*)
{
    const int indice = ComboBox1->ItemIndex();
    ComboBox2->setItems(camposNumericos(indice) || camposData(indice) ? kOperadoresData : kOperadoresTexto);
    ComboBox2->setItemIndex(0);
}

void TF_Titulo_Pagar::CheckBox4Click(QObject*)
{
    if (!CheckBox4->Checked())
        return;
    CheckBox1->setChecked(true);
    CheckBox3->setChecked(true);
    CheckBox2->setChecked(false);
}

void TF_Titulo_Pagar::CheckBox2Click(QObject*)
{
    CheckBox4->setChecked(false);
}

bool TF_Titulo_Pagar::RestringeTitulosPagarUsuario() const
{
    const QVariant visualiza = Valor(QStringLiteral(
        "SELECT NVL(visualizar_titulo_pagar, 0) FROM ZORVA_RH.funcionario WHERE username = TRIM(USER)"));
    return visualiza.isNull() || visualiza.toInt() == 0;
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen(db::Dataset& DataSet)
{
    // What the search set; the fragments' switching rewrites the text and its parameters.
    const auto valor = [&](const char* nome) {
        const db::Param* p = DataSet.GetParams().FindParam(QLatin1String(nome));
        return p ? p->Value() : QVariant();
    };
    const QVariant empresa = valor("EMPRESA");
    const QVariant chave = valor("CHAVE");
    const QString aberto = valor("ABERTO").toString();
    const QString liquidado = valor("LIQUIDADO").toString();
    const QString vencido = valor("VENCIDO").toString();
    const QVariant retorno = valor("RETORNO_PAGFOR");

    AtivaTrechoSQL(DataSet, titulo_pagar::Criterios(), false);
    QStringList ligados;
    if (RestringeTitulosPagarUsuario())
        ligados << QStringLiteral("CRITERIO-U");
    ligados << QStringLiteral("CRITERIO-U2");
    if (empresa.toInt() != 0)
        ligados << QStringLiteral("CRITERIO-E");
    if (retorno.toInt() == 1)
        ligados << QStringLiteral("CRITERIO-R");
    if (chave.toLongLong() != 0) {
        ligados << QStringLiteral("CRITERIO-01");
    } else {
        const QString estado = aberto + liquidado + vencido;
        if (estado == QLatin1String("SNN"))
            ligados << QStringLiteral("CRITERIO-A") << QStringLiteral("CRITERIO-B");
        else if (estado == QLatin1String("SSN"))
            ligados << QStringLiteral("CRITERIO-F");
        else if (estado == QLatin1String("SNS"))
            ligados << QStringLiteral("CRITERIO-A");
        else if (estado == QLatin1String("NSN"))
            ligados << QStringLiteral("CRITERIO-D");
        else if (estado == QLatin1String("NSS"))
            ligados << QStringLiteral("CRITERIO-C");
        else if (estado == QLatin1String("NNS"))
            ligados << QStringLiteral("CRITERIO-A") << QStringLiteral("CRITERIO-C");
    }
    const QString texto = Word_Search->text();
    const int indice = ComboBox1->ItemIndex();
    QString criterioPesquisa;
    if (!texto.isEmpty() && indice >= 0 && indice < titulo_pagar::ParametrosPesquisa().size()) {
        criterioPesquisa = QStringLiteral("CRITERIO-%1").arg(indice, 2, 10, QLatin1Char('0'));
        if (!ligados.contains(criterioPesquisa))
            ligados << criterioPesquisa;
    }
    AtivaTrechoSQL(DataSet, ligados, true);
    if (!criterioPesquisa.isEmpty())
        AplicaOperadorPesquisa(criterioPesquisa);

    DataSet.ParamByName(QStringLiteral("HOJE")).SetValue(hojeServidor());
    DataSet.ParamByName(QStringLiteral("USUARIO")).SetValue(UsuarioBanco().trimmed());
    DataSet.ParamByName(QStringLiteral("EMPRESA")).SetValue(empresa.isNull() ? QVariant(0) : empresa);
    DataSet.ParamByName(QStringLiteral("CHAVE")).SetValue(chave.isNull() ? QVariant(0) : chave);
    DataSet.ParamByName(QStringLiteral("ABERTO")).SetValue(aberto);
    DataSet.ParamByName(QStringLiteral("LIQUIDADO")).SetValue(liquidado);
    DataSet.ParamByName(QStringLiteral("VENCIDO")).SetValue(vencido);
    DataSet.ParamByName(QStringLiteral("RETORNO_PAGFOR")).SetValue(retorno.isNull() ? QVariant(0) : retorno);
    if (criterioPesquisa.isEmpty())
        return;

    QString valorPesquisa = texto;
    switch (RG_Caixa->ItemIndex()) {
    case 0:
        valorPesquisa = valorPesquisa.toUpper();
        break;
    case 1:
        valorPesquisa = valorPesquisa.toLower();
        break;
    default:
        break;
    }
    valorPesquisa = valorPesquisa.trimmed();
    const QString operador = ComboBox2->currentText();
    if (operador == QLatin1String("Contendo"))
        valorPesquisa = QStringLiteral("%") + valorPesquisa + QStringLiteral("%");
    else if (operador == QLatin1String("Iniciado"))
        valorPesquisa += QStringLiteral("%");
    else if (operador == QLatin1String("Finalizado"))
        valorPesquisa = QStringLiteral("%") + valorPesquisa;
    db::Param& parametro = DataSet.ParamByName(titulo_pagar::ParametrosPesquisa()[indice]);
    if (camposNumericos(indice))
        parametro.SetValue(text::StrToFloat(valorPesquisa));
    else if (camposData(indice))
        parametro.SetValue(QDateTime(text::StrToDate(valorPesquisa), QTime(0, 0)));
    else
        parametro.SetValue(valorPesquisa);
}

void TF_Titulo_Pagar::AplicaOperadorPesquisa(const QString& criterio)
{
    const QString operador = ComboBox2->currentText();
    const bool semelhante = operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado")
                            || operador == QLatin1String("Finalizado");
    const QString inicio = QStringLiteral("/*") + criterio + QStringLiteral("(I)*/");
    QStringList linhas = Q_TituloPagar->SQL.Lines();
    for (QString& linha : linhas) {
        if (linha.contains(inicio))
            linha.replace(QStringLiteral(" = "), QStringLiteral(" ") + (semelhante ? QStringLiteral("LIKE") : operador)
                                                     + QStringLiteral(" "));
    }
    Q_TituloPagar->SQL.SetLines(linhas);
}

void TF_Titulo_Pagar::Q_TituloPagarAfterOpen(db::Dataset& DataSet)
{
    for (const char* nome : {"VALOR", "VALOR_TITULO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO",
                             "DESCONTO", "MULTA", "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO",
                             "VALOR_JUROS", "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_ATUALIZADO", "VALOR_ATUALIZADO_DOLAR",
                             "VALOR_TOTAL", "VALOR_LIQUIDO_DOLAR"})
        campo(DataSet, nome).SetDisplayFormat(QStringLiteral(",0.00"));
    for (const char* nome : {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
        campo(DataSet, nome).SetDisplayFormat(QStringLiteral(",0.0000"));
    for (const char* nome : {"DESC_TIPO_DESCONTO", "RAZAO_SOCIAL_EMPRESA", "RAZAO_SOCIAL_LOCAL", "CODIGO_ESPECIE",
                             "DESCRICAO_ESPECIE_TITULO", "RAZAO_SOCIAL_FORNECEDOR", "CGC_FORNECEDOR",
                             "TIPO_PESSOA_FORNECEDOR", "DESCRICAO_INDICE", "NOME_BANCO", "FAVORECIDO",
                             "RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV",
                             "CONTA_CORRENTE_FAV", "TIPO_PESSOA_FAVORECIDO_CCE", "CODIGO_BANCO_FAVORECIDO_CCE",
                             "CONTA_FAVORECIDO_CCE", "DIGITO_CONTA_FAVORECIDO_CCE", "AGENCIA_FAVORECIDO_CCE",
                             "DIGITO_AGENCIA_CCE", "VALOR_ATUALIZADO", "VALOR_LIQUIDO", "SITUACAO"})
        campo(DataSet, nome).SetReadOnly(false);
}

void TF_Titulo_Pagar::Q_TituloPagarAfterInsert(db::Dataset& DataSet)
{
    campo(DataSet, "SEQUENCIAL_TITULO_PAGAR").SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_TITULO_PAGAR")));
    const int empresa = EmpresaEscolhida() != 0 ? EmpresaEscolhida() : EmpresaAtual();
    campo(DataSet, "CODIGO_EMPRESA").SetValue(empresa);
    campo(DataSet, "RAZAO_SOCIAL_EMPRESA").SetValue(
        BuscaValorCampo(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                        QStringLiteral("CODIGO_EMPRESA"), QString(), empresa));
    const QVariant local = Valor(QStringLiteral(
        "SELECT NVL(MAX(CODIGO_EMPRESA_LOCAL_TIT_PAGAR), :atual) FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :atual"),
                                 {{QStringLiteral("atual"), EmpresaAtual()}});
    campo(DataSet, "CODIGO_EMPRESA_LOCAL").SetValue(local);
    campo(DataSet, "RAZAO_SOCIAL_LOCAL").SetValue(
        BuscaValorCampo(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                        QStringLiteral("CODIGO_EMPRESA"), QString(), local));
    campo(DataSet, "CODIGO_USUARIO").SetValue(CodigoUsuarioBanco());
    campo(DataSet, "ORIGEM").SetValue(QStringLiteral("D"));
    campo(DataSet, "USUARIO_CRIACAO").SetValue(UsuarioBanco());
    campo(DataSet, "MODALIDADE_PAGAMENTO").SetValue(QStringLiteral("00"));
    for (const char* nome : {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
                             "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
                             "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
        campo(DataSet, nome).SetValue(0);
    campo(DataSet, "TIPO_DESCONTO").SetValue(QStringLiteral("P"));
    campo(DataSet, "DESC_TIPO_DESCONTO").SetValue(QStringLiteral("%"));

    db::Dataset especies;
    especies.SetDatabaseName(QStringLiteral("Data_Base"));
    especies.SQL.SetText(QStringLiteral(
        "SELECT E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE, E.DESCRICAO FROM ZORVA_FIN.ESPECIE_TITULO E\n"
        " WHERE EXISTS (SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO U\n"
        "                WHERE U.SEQUENCIAL_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = UPPER(TRIM(USER)))\n"
        " ORDER BY DECODE(E.CODIGO_ESPECIE, 'DUP', 1, 'TIT', 2, 3), E.CODIGO_ESPECIE"));
    especies.Open();
    if (!especies.IsEmpty()) {
        campo(DataSet, "SEQUENCIAL_ESPECIE_TITULO").SetValue(campo(especies, "SEQUENCIAL_ESPECIE_TITULO").Value());
        campo(DataSet, "CODIGO_ESPECIE").SetValue(campo(especies, "CODIGO_ESPECIE").Value());
        campo(DataSet, "DESCRICAO_ESPECIE_TITULO").SetValue(campo(especies, "DESCRICAO").Value());
    }
    const QVariant indice = BuscaValorCampo(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("CODIGO_INDICE"),
                                            QStringLiteral("CODIGO_EMPRESA"), QString(), empresa);
    campo(DataSet, "CODIGO_INDICE").SetValue(indice);
    campo(DataSet, "DESCRICAO_INDICE").SetValue(
        indice.isNull() ? QVariant()
                        : BuscaValorCampo(QStringLiteral("ZORVA_FIN.INDICE"), QStringLiteral("DESCRICAO"),
                                          QStringLiteral("CODIGO_INDICE"), QString(), indice));
    const QString formato = campo(DataSet, "VALOR").DisplayFormat();
    for (const char* nome : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
        campo(DataSet, nome).SetDisplayFormat(formato);
    campo(DataSet, "DATA_EMISSAO").SetValue(hojeLocal());
}

int TF_Titulo_Pagar::DiasEmissaoTituloAvulso()
{
    return Inteiro(QStringLiteral(
        "SELECT NVL(MAX(VALOR_N), 0) FROM ZORVA_FIS.PARAMETRO_CONTABIL WHERE NOME = 'p$dias_emissao_titulo_avulso'"));
}

bool TF_Titulo_Pagar::habilitarDataEmissao(db::Dataset& dataSet)
{
    return dataSet.State() == db::DatasetState::Insert
           && campo(dataSet, "ORIGEM").AsString().startsWith(QLatin1Char('D')) && DiasEmissaoTituloAvulso() > 0;
}

void TF_Titulo_Pagar::ValidaDataEmissao(db::Dataset& DataSet)
{
    const int dias = DiasEmissaoTituloAvulso();
    if (DataSet.State() != db::DatasetState::Insert || campo(DataSet, "ORIGEM").AsString() != QLatin1String("D")
        || dias <= 0)
        return;
    const QDateTime hoje = hojeLocal();
    const QDateTime inicio = hoje.addDays(-dias);
    const QDateTime emissao(campo(DataSet, "DATA_EMISSAO").AsDateTime().date(), QTime(0, 0));
    if (!emissao.isNull() && emissao >= inicio && emissao <= hoje) {
        F_Titulo_Pagar_Detalhe->DBDateEdit1->setEnabled(false);
        F_Titulo_Pagar_Detalhe->DBDateEdit1->setColor(ui::clBtnFace);
        return;
    }
    ui::MessageBox(QStringLiteral("Data de Emissão não permitida!") + QStringLiteral("\r") + QStringLiteral(" Informe uma data entre ")
                       + dataCurta(inicio) + QStringLiteral(" e ") + dataCurta(hoje),
                   QStringLiteral("Atenção"), ui::mbOK, ui::mtWarning);
    throw ui::Abort();
}

void TF_Titulo_Pagar::AjustaTipoDesconto(db::Dataset& DataSet)
{
    campo(DataSet, "TIPO_DESCONTO")
        .SetValue(campo(DataSet, "DESC_TIPO_DESCONTO").AsString() == QLatin1String("%") ? QStringLiteral("P")
                                                                                         : QStringLiteral("V"));
}

void TF_Titulo_Pagar::Q_TituloPagarBeforePost(db::Dataset& DataSet)
{
    if (campo(DataSet, "MODALIDADE_PAGAMENTO").IsNull())
        campo(DataSet, "MODALIDADE_PAGAMENTO").SetValue(QStringLiteral("00"));
    if (campo(DataSet, "RAZAO_SOCIAL_FORNECEDOR").IsNull())
        Recusa(QStringLiteral("Fornecedor inexistente ou inativo!"), ui::mtError);
    campo(DataSet, "SEQUENCIAL_ESPECIE_TITULO")
        .SetValue(BuscaValorCampo(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"), QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"),
                                  QStringLiteral("CODIGO_ESPECIE"), QString(), campo(DataSet, "CODIGO_ESPECIE").Value()));
    const QVariant chave = campo(DataSet, "SEQUENCIAL_TITULO_PAGAR").Value();
    campo(DataSet, "FAVORECIDO").SetValue(
        Valor(QStringLiteral("SELECT SUBSTR(ZORVA_FIN.DESCRICAO_TITULO(:chave), 1, 40) FROM DUAL"),
              {{QStringLiteral("chave"), chave}}));
    if (campo(DataSet, "ORIGEM").AsString() == QLatin1String("C")) {
        const qint64 matricula = text::StrToInt(campo(DataSet, "DOCUMENTO").AsString());
        const QVariant daEmpresa = Valor(QStringLiteral(
            "SELECT 1 FROM zorva_acad.matricula m JOIN zorva_acad.serie s ON s.id_serie = m.id_serie\n"
            "  JOIN zorva_acad.curso c ON c.id_curso = s.id_curso\n"
            " WHERE m.id_matricula = :matricula AND c.codigo_empresa = :empresa"),
                                         {{QStringLiteral("matricula"), matricula},
                                          {QStringLiteral("empresa"), campo(DataSet, "CODIGO_EMPRESA").Value()}});
        if (daEmpresa.isNull())
            Recusa(QStringLiteral("A matrícula informada não pertence a mesma empresa do título!"), ui::mtError);
    }
    if (F_Titulo_Pagar_Detalhe->F_Titulo_Pagar_Detalhe_Custo->PossuiRateio()) {
        const int limite = Inteiro(QStringLiteral(
            "SELECT NVL(MAX(DIAS_VENCIMENTO_FUTURO_PAGAR), 0) FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :local"),
                                   {{QStringLiteral("local"), campo(DataSet, "CODIGO_EMPRESA_LOCAL").Value()}});
        const qint64 prazo = campo(DataSet, "DATA_EMISSAO").AsDateTime().date().daysTo(
            campo(DataSet, "DATA_VENCIMENTO").AsDateTime().date());
        if (limite > 0 && prazo > limite)
            Recusa(QStringLiteral("Data vencimento maior que ") + QString::number(limite) + QStringLiteral(" dias!"),
                   ui::mtInformation);
    }
    const QVariant fornecedor = campo(DataSet, "CODIGO_FORNECEDOR").Value();
    if (Valor(QStringLiteral("SELECT SITUACAO FROM ZORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :fornecedor"),
              {{QStringLiteral("fornecedor"), fornecedor}})
            .toString()
        == QLatin1String("I"))
        Recusa(QStringLiteral("ATENÇÃO: Este fornecedor está inativo !"), ui::mtError);
    const QVariant entidade = Valor(QStringLiteral("SELECT ID_ENTIDADE FROM ZORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :fornecedor"),
                                    {{QStringLiteral("fornecedor"), fornecedor}});
    if (!entidade.isNull() && EntidadeAtiva(entidade.toLongLong()) != 1)
        Recusa(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
               ui::mtError);
    if (campo(DataSet, "ORIGEM").AsString() == QLatin1String("T") && campo(DataSet, "CONTRATO_CAMBIO").AsInteger() == 0) {
        if (campo(DataSet, "ID_CONTRATO").AsInteger() == 0)
            Recusa(QStringLiteral("É necessário informar o contrato !"), ui::mtWarning);
        const QVariant contrato = Valor(QStringLiteral(
            "SELECT 1 FROM ZORVA_FIN.CONTRATO C JOIN ZORVA_FIN.TIPO_CONTRATO TC ON TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO\n"
            " WHERE C.ID_CONTRATO = :contrato AND TC.TIPO IN ('FO', 'DP', 'CG')\n"
            "   AND NVL(C.CODIGO_FORNECEDOR, :fornecedor) = :fornecedor"),
                                        {{QStringLiteral("contrato"), campo(DataSet, "ID_CONTRATO").Value()},
                                         {QStringLiteral("fornecedor"), fornecedor}});
        if (contrato.isNull())
            Recusa(QStringLiteral("Este contrato não pertence a este fornecedor !"), ui::mtWarning);
    }
    campo(DataSet, "ABATIMENTO").SetValue(Valor(QStringLiteral(
        "SELECT NVL(SUM(TO_NUMBER(H.COMPLEMENTO)), 0) FROM ZORVA_FIN.HISTORICO_OCORRENCIA H\n"
        "  JOIN ZORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR\n"
        " WHERE H.SEQUENCIAL_TITULO_PAGAR = :chave AND O.TIPO_COMPLEMENTO = 'N' AND O.CAMPO_MODIFICACAO = 'A'\n"
        "   AND O.TIPO_MODIFICACAO = 'A' AND O.ATUALIZA_TITULO = 1"),
                                                {{QStringLiteral("chave"), chave}}));
    if (!titulo_pagar::EmpresaPermitida(campo(DataSet, "CODIGO_EMPRESA").Value()))
        Recusa(QStringLiteral("Empresa não permitida para este usuário! "), ui::mtError);
    if (!titulo_pagar::EmpresaPermitida(campo(DataSet, "CODIGO_EMPRESA_LOCAL").Value()))
        Recusa(QStringLiteral("Local de Cobrança não permitido para este usuário! "), ui::mtError);
    if (campo(DataSet, "DESCONTO").AsFloat() != 0 && campo(DataSet, "DATA_DESCONTO").IsNull()) {
        ui::MessageDlg(QStringLiteral("Foi informado Desconto para este Título mas não foi informado a Data Limite do "
                                      "Desconto. Por favor, verifique!"),
                       ui::mtError, ui::mbOK);
        if (ui::CanFocus(F_Titulo_Pagar_Detalhe->DBDateEdit4))
            F_Titulo_Pagar_Detalhe->DBDateEdit4->setFocus();
        throw ui::Abort();
    }
    const QVariant especiePermitida = Valor(QStringLiteral(
        "SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO WHERE SEQUENCIAL_ESPECIE_TITULO = :especie\n"
        "   AND USUARIO = UPPER(TRIM(USER))"),
                                            {{QStringLiteral("especie"), campo(DataSet, "SEQUENCIAL_ESPECIE_TITULO").Value()}});
    if (especiePermitida.isNull()) {
        ui::MessageDlg(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"), ui::mtError,
                       ui::mbOK);
        if (ui::CanFocus(F_Titulo_Pagar_Detalhe->DBEdit15))
            F_Titulo_Pagar_Detalhe->DBEdit15->setFocus();
        throw ui::Abort();
    }
    AjustaTipoDesconto(DataSet);
    ValidaDataEmissao(DataSet);
    if (campo(DataSet, "CODIGO_FAVORECIDO").AsInteger() <= 0) {
        campo(DataSet, "ID_CONTA_CORRENTE_ENTIDADE").Clear();
    } else {
        campo(DataSet, "ID_CONTA_CORRENTE_ENTIDADE").SetValue(Valor(QStringLiteral(
            "SELECT MIN(CCE.ID_CONTA_CORRENTE_ENTIDADE) FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE\n"
            " WHERE CCE.ID_ENTIDADE = (SELECT F.ID_ENTIDADE FROM ZORVA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :fornecedor)\n"
            "   AND CCE.ID_ENTIDADE_FAVORECIDO = (SELECT F.ID_ENTIDADE FROM ZORVA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :favorecido)"),
                                                                    {{QStringLiteral("fornecedor"), fornecedor},
                                                                     {QStringLiteral("favorecido"), campo(DataSet, "CODIGO_FAVORECIDO").Value()}}));
    }
    if (DataSet.State() == db::DatasetState::Edit) {
        const auto favorecido = [](const QVariant& v) { return v.isNull() ? qint64(0) : v.toLongLong(); };
        db::Field& fav = campo(DataSet, "CODIGO_FAVORECIDO");
        if (favorecido(fav.Value()) != favorecido(fav.OldValue())
            && Valor(QStringLiteral("SELECT SITUACAO_APROVACAO FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :chave"),
                     {{QStringLiteral("chave"), chave}})
                       .toString()
                   == QLatin1String("A"))
            Recusa(QStringLiteral("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário "
                                  "desfaça o processo de aprovação!"),
                   ui::mtError);
    }
}

void TF_Titulo_Pagar::ajustaOrigensEditor(db::Dataset& DataSet)
{
    TF_Titulo_Pagar_Detalhe& editor = *F_Titulo_Pagar_Detalhe;
    const bool conversao = campo(DataSet, "ORIGEM").AsString() == QLatin1String("O");
    editor.RG_Origem->setEnabled(!conversao);
    if (!conversao)
        editor.RG_Origem->setItemEnabled(editor.PosicaoOrigem(QStringLiteral("O")), false);
    editor.RG_Origem->setItemEnabled(editor.PosicaoOrigem(QStringLiteral("L")), false);
    // Only the advance screen of the ERP opens the editor in advance mode; it never does here.
    editor.RG_Origem->setItemEnabled(editor.PosicaoOrigem(QStringLiteral("A")), false);
    editor.desabilita_origem_avulso();
}

void TF_Titulo_Pagar::Q_TituloPagarAfterPost(db::Dataset& DataSet)
{
    F_Titulo_Pagar_Detalhe->F_Titulo_Pagar_Detalhe_Custo->GeraCustoTituloPagar();
    if (titulo_pagar::Configuracao(QStringLiteral("utiliza_replicacao_dados")) == 1
        && !campo(DataSet, "CODIGO_EMPRESA").IsNull()) {
        F_Titulo_Pagar_Detalhe->DBEdit20->setReadOnly(true);
        F_Titulo_Pagar_Detalhe->DBEdit20->setColor(ui::clBtnFace);
        F_Titulo_Pagar_Detalhe->b_Empresa->setEnabled(false);
    }
    ajustaOrigensEditor(DataSet);
}

void TF_Titulo_Pagar::Q_TituloPagarAfterEdit(db::Dataset& DataSet)
{
    campo(DataSet, "VALOR_LIQUIDO").SetDisplayFormat(QStringLiteral("##,###,##0.00"));
    db::Dataset armazenado;
    armazenado.SetDatabaseName(QStringLiteral("Data_Base"));
    armazenado.SQL.SetText(QStringLiteral(
        "SELECT SITUACAO_APROVACAO, DECODE(SITUACAO_APROVACAO, 'V', 'Vistado', 'A', 'Aprovado', 'R', 'Não Aprovado', 'Pendente') SITUACAO,\n"
        "       DATA_VENCIMENTO FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :chave"));
    armazenado.ParamByName(QStringLiteral("chave")).SetValue(campo(DataSet, "SEQUENCIAL_TITULO_PAGAR").Value());
    armazenado.Open();
    if (!armazenado.IsEmpty()) {
        campo(DataSet, "SITUACAO_APROVACAO").SetValue(campo(armazenado, "SITUACAO_APROVACAO").Value());
        campo(DataSet, "SITUACAO").SetValue(campo(armazenado, "SITUACAO").Value());
        if (campo(armazenado, "DATA_VENCIMENTO").Value() != campo(DataSet, "DATA_VENCIMENTO").Value())
            campo(DataSet, "DATA_VENCIMENTO").SetValue(campo(armazenado, "DATA_VENCIMENTO").Value());
    }
    ajustaOrigensEditor(DataSet);
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeDelete(db::Dataset& DataSet)
{
    const QString origem = campo(DataSet, "ORIGEM").AsString();
    if (v_origem != QLatin1String("O")
        && (origem == QLatin1String("M") || origem == QLatin1String("T") || origem == QLatin1String("A")
            || origem == QLatin1String("O")))
        Recusa(QStringLiteral("Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, "
                              "Adiantamentos e Conversão por suas respectivas Telas!"),
               ui::mtInformation);
    if (titulo_pagar::Configuracao(QStringLiteral("APROVACAO_PAGAMENTO")) != 1)
        return;
    const auto conta = [&](const char* tipo) {
        return Inteiro(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_PAGAR_APROVACAO\n"
                                      " WHERE SEQUENCIAL_TITULO_PAGAR = :chave AND TIPO = :tipo"),
                       {{QStringLiteral("chave"), campo(DataSet, "SEQUENCIAL_TITULO_PAGAR").Value()},
                        {QStringLiteral("tipo"), QString::fromLatin1(tipo)}});
    };
    if (conta("A") > 0)
        Recusa(QStringLiteral("Atenção! Não é permitido excluir um título já aprovado!"), ui::mtInformation);
    if (conta("V") > 0)
        Recusa(QStringLiteral("Atenção! Não é permitido excluir um título já vistado!"), ui::mtInformation);
    if (conta("R") > 0)
        Recusa(QStringLiteral("Atenção! Não é permitido excluir um título reprovado!"), ui::mtInformation);
}

void TF_Titulo_Pagar::B_NovoClick(QObject*)
{
    F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
    F_Titulo_Pagar_Detalhe->b_parcela->setEnabled(true);
    F_Titulo_Pagar_Detalhe->NovoRegistro(*MainTable);
}

void TF_Titulo_Pagar::B_AlteraClick(QObject*)
{
    if (Q_TituloPagar->IsEmpty())
        return;
    const bool historico = campo(*Q_TituloPagar, "EXISTE_APROVACAO").AsInteger() != 0
                           || campo(*Q_TituloPagar, "EXISTE_VISTO").AsInteger() != 0;
    const bool altera = !historico
                        || Inteiro(QStringLiteral("SELECT NVL(MAX(ALTERA_TITULO_PAGAR), 0) FROM ZORVA_FIN.PARAMETROS"
                                                  " WHERE CODIGO_EMPRESA = :empresa"),
                                   {{QStringLiteral("empresa"), campo(*Q_TituloPagar, "CODIGO_EMPRESA").Value()}})
                               != 0;
    if (altera) {
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
        Log_Zorva = TextoAuditoria(false);
        F_Titulo_Pagar_Detalhe->b_parcela->setEnabled(false);
        F_Titulo_Pagar_Detalhe->AlteraRegistro(*MainTable);
    } else {
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = false;
        F_Titulo_Pagar_Detalhe->MainTable = MainTable;
        F_Titulo_Pagar_Detalhe->ShowModal();
    }
}

void TF_Titulo_Pagar::B_ExcluiClick(QObject*)
{
    if (Q_TituloPagar->IsEmpty())
        return;
    F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
    Log_Zorva = TextoAuditoria(true);
    F_Titulo_Pagar_Detalhe->ExcluiRegistro(*MainTable);
}

QString TF_Titulo_Pagar::TextoAuditoria(bool exclusao) const
{
    db::Dataset& ds = *Q_TituloPagar;
    const auto valor = [&](const char* nome) {
        return text::FormatFloat(QStringLiteral("###,###,##0.00"), campo(ds, nome).AsFloat());
    };
    const auto data = [&](const char* nome) { return campo(ds, nome).AsString(); };
    QString texto = exclusao ? QStringLiteral("Número: ") + campo(ds, "NUMERO_TITULO").AsString()
                             : QStringLiteral("Chave: ") + campo(ds, "SEQUENCIAL_TITULO_PAGAR").AsString();
    texto += QStringLiteral("; Emissao: ") + data("DATA_EMISSAO") + QStringLiteral("; Vencimento: ") + data("DATA_VENCIMENTO")
             + QStringLiteral("; Valor: ") + valor("VALOR") + QStringLiteral("; Baixa: ") + data("DATA_BAIXA")
             + QStringLiteral("; Valor Pago: ") + valor("VALOR_PAGO");
    if (!exclusao)
        texto += QStringLiteral("; Local de cobrança: ") + campo(ds, "CODIGO_EMPRESA_LOCAL").AsString();
    return texto;
}

void TF_Titulo_Pagar::Registra_Log_Zorva(QString& log, const QString& action, const QString& form)
{
    if (titulo_pagar::Configuracao(QStringLiteral("ativa_log_auditoria")) != 1)
        return;
    db::Connection* conexao = db::Connection::byName(QStringLiteral("Data_Base"));
    db::TransactionGuard guarda(*conexao);
    db::Query::run(*conexao,
                   QStringLiteral("INSERT INTO ZORVA.LOG_ZORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
                                  "VALUES (USER, SYSDATE, :form, :action, :observacao)"),
                   {{QStringLiteral("form"), form}, {QStringLiteral("action"), action}, {QStringLiteral("observacao"), log}});
    guarda.commit();
    log.clear();
}

void TF_Titulo_Pagar::InserirTituloPagar(double) {}

void TF_Titulo_Pagar::B_PrintClick(QObject* Sender)
{
    if (Sender != B_Print)
        return;
    ImprimeListaTitulosPagar(*this);
}

void TF_Titulo_Pagar::B_ReciboClick(QObject*)
{
    F_Titulo_Pagar_DataPagamento->ImprimeRecibo(*this);
}

void TF_Titulo_Pagar::b_solicitacaoClick(QObject*)
{
    if (Q_TituloPagar->IsEmpty())
        return;
    ui::PrintSetup impressora;
    if (!ui::Interaction::instance().printDialog(impressora))
        return;
    QVariantList chaves = DBGrid1->SelectedKeys(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
    Q_TituloPagar->First();
    if (chaves.isEmpty())
        return;
    // Only titles whose request reached the printer are marked: a failed print marks nothing.
    TF_Relatorio_Solicitacao_Cheque::Imprime(chaves, impressora);
    db::Connection* conexao = db::Connection::byName(QStringLiteral("Data_Base"));
    db::TransactionGuard guarda(*conexao);
    for (const QVariant& chave : chaves)
        db::Query::run(*conexao,
                       QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET PEDIDO_CHEQUE = 1 WHERE SEQUENCIAL_TITULO_PAGAR = :chave"),
                       {{QStringLiteral("chave"), chave}});
    guarda.commit();
}

void TF_Titulo_Pagar::DBGrid1DrawColumnCell(const ui::GridRow& Row, ui::TColumn& Column, ui::TCellStyle& Style)
{
    if (Row.IsCurrent() && DBGrid1->hasFocus()) {
        Style.FontColor = ui::clWhite;
    } else if (Row.Value(QStringLiteral("DATA_BAIXA")).isNull()) {
        const QDateTime vencimento = Row.Value(QStringLiteral("DATA_VENCIMENTO")).toDateTime();
        Style.FontColor = vencimento.isValid() && vencimento.date() < ui::Now().date() ? ui::clRed : ui::clBlue;
    }
    if (Column.FieldName() == QLatin1String("RETORNO")) {
        const bool aguardando = Row.Value(QStringLiteral("RETORNO")).toInt() != 0;
        Style.Icon = QApplication::style()->standardIcon(aguardando ? QStyle::SP_BrowserReload : QStyle::SP_DialogApplyButton);
    }
}

} // namespace zorva
