#include "U_Banco.h"

#include "U_Banco_Detalhe.h"
#include "payables/ServicosBanco.h"

#include "platform/ui/Guard.h"

#include <QScopeGuard>
#include <QVBoxLayout>

namespace zorva {

TF_Banco* F_Banco = nullptr;

namespace {

// The columns the register writes: those its editor shows and those it carries for the screens
// that maintain them elsewhere. The remittance start number is written apart (never empty).
const QStringList kColunasGravadas = {
    QStringLiteral("NOME"), QStringLiteral("HOME_PAGE"), QStringLiteral("BANCO_CORRESPONDENTE"),
    QStringLiteral("REMESSA_PAGAMENTO_ELETRONICO"), QStringLiteral("RETORNO_PAGAMENTO_ELETRONICO"),
    QStringLiteral("LEIAUTE_PAGFOR"), QStringLiteral("CODIGO_ISPB"), QStringLiteral("VERSAO_LEIAUTE_ARQUIVO_PAGFOR"),
    QStringLiteral("DENSIDADE_GRAVACAO_PAGFOR"),
    QStringLiteral("LINHA_VALOR"), QStringLiteral("COLUNA_VALOR"), QStringLiteral("COLUNA_VALOR_CHEQUE2"),
    QStringLiteral("COLUNA_VALOR_CHEQUE3"), QStringLiteral("LINHA_EXTENSO1"), QStringLiteral("COLUNA_EXTENSO1"),
    QStringLiteral("COLUNA_EXTENSO1_CHEQUE2"), QStringLiteral("COLUNA_EXTENSO1_CHEQUE3"),
    QStringLiteral("LINHA_EXTENSO2"), QStringLiteral("COLUNA_EXTENSO2"), QStringLiteral("COLUNA_EXTENSO2_CHEQUE2"),
    QStringLiteral("COLUNA_EXTENSO2_CHEQUE3"), QStringLiteral("LINHA_NOMINAL"), QStringLiteral("COLUNA_NOMINAL"),
    QStringLiteral("COLUNA_NOMINAL_CHEQUE2"), QStringLiteral("COLUNA_NOMINAL_CHEQUE3"), QStringLiteral("LINHA_DATA"),
    QStringLiteral("COLUNA_DATA"), QStringLiteral("COLUNA_DATA_CHEQUE2"), QStringLiteral("COLUNA_DATA_CHEQUE3"),
    QStringLiteral("LINHA_ANO"), QStringLiteral("COLUNA_ANO"), QStringLiteral("COLUNA_ANO_CHEQUE2"),
    QStringLiteral("COLUNA_ANO_CHEQUE3"), QStringLiteral("ANO_QUANTIDADE_CASAS"), QStringLiteral("LINHA_VENCIMENTO"),
    QStringLiteral("COLUNA_VENCIMENTO"), QStringLiteral("DESCRICAO_VENCIMENTO"), QStringLiteral("QUANTIDADE_LINHAS"),
    QStringLiteral("LARGURA"), QStringLiteral("DIGITO_IMPRESSORA_CHEQUE"), QStringLiteral("QUANTIDADE_CHEQUES"),
    QStringLiteral("IMPRESSAO_OITAVOS"), QStringLiteral("TIPO_NUMERACAO_BOLETO"), QStringLiteral("NUMERO_DOCUMENTO_BOLETO"),
    QStringLiteral("TAXA"), QStringLiteral("ENDERECO"), QStringLiteral("CIDADE"), QStringLiteral("CEP"),
    QStringLiteral("SEQUENCIAL_CONTA_GARANTIDA"), QStringLiteral("INCIDE_FLUXO"),
    QStringLiteral("SEQUENCIAL_CONTA_COBRANCA"),
};

// Read by the list only: maintained by other screens.
const QStringList kColunasLidas = {
    QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), QStringLiteral("PROCEDURE_IMPRIME_BOLETO"),
    QStringLiteral("CODIGO_EMPRESA_BANCO"), QStringLiteral("DIGITO_EMPRESA_BANCO"),
    QStringLiteral("POS_ID_TITULO_CODIGO_BARRA"), QStringLiteral("TAM_ID_TITULO_CODIGO_BARRA"),
    QStringLiteral("OBSERVACAO_BOLETO"), QStringLiteral("NUMERO_BOLETO"), QStringLiteral("REMESSA_COBRANCA_ELETRONICA"),
    QStringLiteral("RETORNO_COBRANCA_ELETRONICA"), QStringLiteral("PREFIXO_REMESSA"), QStringLiteral("EXTENSAO_REMESSA"),
    QStringLiteral("PREFIXO_RETORNO"), QStringLiteral("EXTENSAO_RETORNO"), QStringLiteral("LOCAL_PAGAMENTO"),
    QStringLiteral("PREFIXO_BOLETO"), QStringLiteral("VERSAO_LEIAUTE_ARQUIVO"), QStringLiteral("VERSAO_LEIAUTE_LOTE"),
    QStringLiteral("DENSIDADE_GRAVACAO"),
};

// Every cheque position and sheet setting that a new bank starts at 0 (the due date's start empty).
const char* const kZeradosNovoBanco[] = {
    "LINHA_VALOR", "COLUNA_VALOR", "COLUNA_VALOR_CHEQUE2", "COLUNA_VALOR_CHEQUE3", "LINHA_EXTENSO1",
    "COLUNA_EXTENSO1", "COLUNA_EXTENSO1_CHEQUE2", "COLUNA_EXTENSO1_CHEQUE3", "LINHA_EXTENSO2", "COLUNA_EXTENSO2",
    "COLUNA_EXTENSO2_CHEQUE2", "COLUNA_EXTENSO2_CHEQUE3", "LINHA_NOMINAL", "COLUNA_NOMINAL", "COLUNA_NOMINAL_CHEQUE2",
    "COLUNA_NOMINAL_CHEQUE3", "LINHA_DATA", "COLUNA_DATA", "COLUNA_DATA_CHEQUE2", "COLUNA_DATA_CHEQUE3", "LINHA_ANO",
    "COLUNA_ANO", "COLUNA_ANO_CHEQUE2", "COLUNA_ANO_CHEQUE3", "IMPRESSAO_OITAVOS", "QUANTIDADE_CHEQUES", "LARGURA",
    "QUANTIDADE_LINHAS",
};

QString sqlSelecao()
{
    QStringList colunas{QStringLiteral("B.CODIGO_BANCO"), QStringLiteral("B.NUMERO_INICIAL_REMESSA_PAGFOR")};
    for (const QString& c : kColunasGravadas + kColunasLidas)
        colunas << QStringLiteral("B.") + c;
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
           + QStringLiteral(",\n       C.NUMERO_CONTA, C.NOME NOME_CONTA_CORRENTE\n"
                            "  FROM ZORVA_FIN.BANCO B\n"
                            "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE\n"
                            " ORDER BY B.CODIGO_BANCO");
}

QString sqlInsercao()
{
    QStringList parametros;
    for (const QString& c : kColunasGravadas)
        parametros << u':' + c;
    return QStringLiteral("INSERT INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NUMERO_INICIAL_REMESSA_PAGFOR, ")
           + kColunasGravadas.join(QStringLiteral(", "))
           + QStringLiteral(")\nVALUES (:CODIGO_BANCO, NVL(:NUMERO_INICIAL_REMESSA_PAGFOR, 1), ")
           + parametros.join(QStringLiteral(", ")) + u')';
}

QString sqlAlteracao()
{
    QStringList atribuicoes{QStringLiteral("CODIGO_BANCO = :CODIGO_BANCO"),
                            QStringLiteral("NUMERO_INICIAL_REMESSA_PAGFOR = NVL(:NUMERO_INICIAL_REMESSA_PAGFOR, 1)")};
    for (const QString& c : kColunasGravadas)
        atribuicoes << c + QStringLiteral(" = :") + c;
    return QStringLiteral("UPDATE ZORVA_FIN.BANCO SET ") + atribuicoes.join(QStringLiteral(",\n  "))
           + QStringLiteral("\n WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
}

class CadastroBancosRegistrado : public CadastroBancos {
public:
    void Mostra() override { MostraCadastroBancos(); }
};

} // namespace

TF_Banco::TF_Banco(QWidget* owner) : TF_EntryGrid2(owner, QStringLiteral("F_Banco"))
{
    F_Banco = this;
    setCaption(QStringLiteral("Banco"));

    Q_Banco = new db::Dataset(this);
    Q_Banco->setObjectName(QStringLiteral("Q_Banco"));
    Q_Banco->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Banco->SQL.SetText(sqlSelecao());
    UpdateSQL1 = new db::UpdateSql(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    UpdateSQL1->InsertSQL.SetText(sqlInsercao());
    UpdateSQL1->ModifySQL.SetText(sqlAlteracao());
    UpdateSQL1->DeleteSQL.SetText(QStringLiteral("DELETE FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO"));
    Q_Banco->SetCachedUpdates(true);
    Q_Banco->SetUpdateObject(UpdateSQL1);
    Q_Banco->AfterInsert = [this](db::Dataset& ds) { Q_BancoAfterInsert(ds); };
    Q_Banco->BeforePost = [this](db::Dataset& ds) { Q_BancoBeforePost(ds); };
    DS_Banco = new db::DataSource(this);
    DS_Banco->setObjectName(QStringLiteral("DS_Banco"));
    DS_Banco->SetDataSet(Q_Banco);

    DBGrid1 = new ui::TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Banco);
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_BANCO"), QStringLiteral("Código"), 70);
    DBGrid1->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 360);
    DBGrid1->AddColumn(QStringLiteral("HOME_PAGE"), QStringLiteral("Home Page"), 240);
    DBGrid1->OnDblClick = [this](QObject*) { B_Altera->Click(); };
    DBGrid1->OnTitleClick = [this](ui::TColumn& coluna) { OnCliqueTitulo(coluna); };
    FormColumn(*this).addWidget(DBGrid1, 1);
    resize(760, 480);

    MainTable = Q_Banco;
    Grid = DBGrid1;
    B_Novo->OnClick = ui::handler(this, &TF_Banco::B_NovoClick);
    B_Altera->OnClick = ui::handler(this, &TF_Banco::B_AlteraClick);
    B_Exclui->OnClick = ui::handler(this, &TF_Banco::B_ExcluiClick);
    OnShow = ui::handler(this, &TF_Banco::FormShow);

    F_Banco_Detalhe = new TF_Banco_Detalhe(*this);
}

TF_Banco::~TF_Banco()
{
    // The editor is bound to this list's row: it goes first, while the list is whole.
    delete std::exchange(F_Banco_Detalhe, nullptr);
    if (F_Banco == this)
        F_Banco = nullptr;
}

void TF_Banco::FormShow(QObject* Sender)
{
    TF_EntryGrid2::FormShow(Sender);
    if (!Q_Banco->Active())
        Q_Banco->Open();
}

void TF_Banco::B_NovoClick(QObject*)
{
    F_Banco_Detalhe->NovoRegistro(*Q_Banco);
}

void TF_Banco::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    if (Q_Banco->IsEmpty())
        return;
    F_Banco_Detalhe->AlteraRegistro(*Q_Banco);
}

void TF_Banco::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (Q_Banco->IsEmpty())
        return;
    F_Banco_Detalhe->ExcluiRegistro(*Q_Banco);
}

void TF_Banco::Q_BancoAfterInsert(db::Dataset& ds)
{
    auto define = [&ds](const char* campo, const QVariant& valor) { ds.FieldByName(QLatin1String(campo)).SetValue(valor); };
    define("BANCO_CORRESPONDENTE", 0);
    define("TIPO_NUMERACAO_BOLETO", QStringLiteral("B"));
    define("NUMERO_DOCUMENTO_BOLETO", QStringLiteral("T"));
    for (const char* campo : kZeradosNovoBanco)
        define(campo, 0);
    define("ANO_QUANTIDADE_CASAS", 4);
    define("DESCRICAO_VENCIMENTO", QStringLiteral("BOM PARA "));
    define("LEIAUTE_PAGFOR", QStringLiteral("CNAB 240"));
    define("NUMERO_INICIAL_REMESSA_PAGFOR", QStringLiteral("1"));
}

void TF_Banco::Q_BancoBeforePost(db::Dataset& ds)
{
    db::Field& inicial = ds.FieldByName(QStringLiteral("NUMERO_INICIAL_REMESSA_PAGFOR"));
    bool numero = false;
    const int valor = inicial.AsString().trimmed().toInt(&numero);
    if (!numero || valor < 1)
        inicial.SetValue(QStringLiteral("1"));
}

void MostraCadastroBancos()
{
    auto* tela = new TF_Banco();
    const auto libera = qScopeGuard([tela] {
        if (F_Banco == tela)
            F_Banco = nullptr;
        tela->Free();
    });
    tela->ShowModal();
}

void RegistraCadastroBancos()
{
    ServicoTela<CadastroBancos>::Registra([](QWidget*) { return std::make_unique<CadastroBancosRegistrado>(); });
}

} // namespace zorva
