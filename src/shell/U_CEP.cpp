#include "U_CEP.h"

#include "C_PesquisaGlobal2.h"
#include "IQVDCep.h"
#include "U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <stdexcept>

namespace zorva {

TF_CEP* F_CEP = nullptr;

namespace {

const QString kBaseDados = QStringLiteral("Data_Base");

// "01310100" -> "01310-100": the hyphen goes before the sixth character.
QString ComHifen(QString cep)
{
    return cep.size() >= 5 ? cep.insert(5, u'-') : cep + u'-';
}

bool CepBemFormado(const QString& cep)
{
    return cep.size() == 9 && cep[5] == u'-';
}

ui::TEdit* EditMaiusculas(QWidget* parent, const QString& name)
{
    auto* edit = new ui::TEdit(parent, name);
    edit->setCharCase(ui::ecUpperCase);
    return edit;
}

db::Dataset* CriaConsulta(QObject* owner, const QString& name, const QString& sql)
{
    auto* query = new db::Dataset(owner);
    query->setObjectName(name);
    query->SetDatabaseName(kBaseDados);
    query->SQL.SetText(sql);
    return query;
}

qint64 CodigoIbge(const QString& codigo)
{
    bool ok = false;
    const qint64 numero = codigo.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(("'" + codigo + "' is not a valid integer value").toStdString());
    return numero;
}

} // namespace

TF_CEP::TF_CEP(QWidget* owner) : ui::TForm(owner, QStringLiteral("F_CEP"))
{
    setCaption(QStringLiteral("Pesquisa CEP"));
    CriaCampos();
    CriaControles();
    LigaEventos();
    Q_Cidade = CriaConsulta(this, QStringLiteral("Q_Cidade"),
                        "select id_cidade from ZORVA_FIN.cidade where uf = :uf and descricao = :descricao");
    Q_CEP = CriaConsulta(this, QStringLiteral("Q_CEP"), "select cep from ZORVA_FIN.cep where cep = :cep");
    Inicializa();
}

void TF_CEP::CriaCampos()
{
    CDS = new db::MemDataset(this);
    CDS->setObjectName(QStringLiteral("CDS"));
    CDS->AddField(QStringLiteral("Cep"), db::FieldType::String, 9).SetDisplayLabel(QStringLiteral("CEP"));
    CDS->AddField(QStringLiteral("Endereco"), db::FieldType::String, 100);
    CDS->AddField(QStringLiteral("Bairro"), db::FieldType::String, 100);
    CDS->AddField(QStringLiteral("Municipio"), db::FieldType::String, 100);
    CDS->AddField(QStringLiteral("Uf"), db::FieldType::String, 2).SetDisplayLabel(QStringLiteral("UF"));
    CDS->CreateDataSet();
    DataSource1 = new db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->SetDataSet(CDS);
}

void TF_CEP::CriaControles()
{
    auto* filtros = new QGridLayout;
    auto addLabel = [&](const QString& caption, int row, int column) {
        filtros->addWidget(new ui::TLabel(this, {}, caption), row, column);
    };
    addLabel(QStringLiteral("Município"), 0, 0);
    filtros->addWidget(edtMunic = EditMaiusculas(this, QStringLiteral("edtMunic")), 1, 0);
    addLabel(QStringLiteral("UF"), 0, 1);
    filtros->addWidget(edtUf = EditMaiusculas(this, QStringLiteral("edtUf")), 1, 1);
    addLabel(QStringLiteral("Endereço"), 2, 0);
    filtros->addWidget(edtEnd = EditMaiusculas(this, QStringLiteral("edtEnd")), 3, 0);
    addLabel(QStringLiteral("Bairro"), 2, 1);
    filtros->addWidget(edtBairro = EditMaiusculas(this, QStringLiteral("edtBairro")), 3, 1);
    addLabel(QStringLiteral("Limitar ao máximo"), 4, 0);
    spnLimite = new ui::TcxSpinEdit(this, QStringLiteral("spnLimite"));
    spnLimite->setRange(1, 99999);
    spnLimite->setValue(30);
    filtros->addWidget(spnLimite, 5, 0);
    addLabel(QStringLiteral("Resultados"), 5, 1);
    B_Localiza = new ui::TButton(this, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
    filtros->addWidget(B_Localiza, 5, 2);

    cxGrid1 = new ui::TcxGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->setDataSource(DataSource1);
    cxGrid1->setReadOnly(true);
    for (const char* campo : {"Cep", "Endereco", "Bairro", "Municipio", "Uf"})
        cxGrid1->AddColumn(QLatin1String(campo));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(B_OK = new ui::TButton(this, QStringLiteral("B_OK"), QStringLiteral("&OK")));
    botoes->addWidget(B_Cancela = new ui::TButton(this, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela")));

    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(filtros);
    coluna->addWidget(cxGrid1, 1);
    coluna->addLayout(botoes);
    resize(640, 420);

    PopupMenu1 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), Qt::Key_F3);
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu1->attachTo(cxGrid1);
}

void TF_CEP::LigaEventos()
{
    B_Localiza->OnClick = ui::handler(this, &TF_CEP::B_LocalizaClick);
    B_OK->OnClick = ui::handler(this, &TF_CEP::B_OKClick);
    B_Cancela->OnClick = ui::handler(this, &TF_CEP::B_CancelaClick);
    cxGrid1->OnDblClick = ui::handler(this, &TF_CEP::cxGrid1DBTableView1DblClick);
    Pesquisar1->OnClick = ui::handler(this, &TF_CEP::Pesquisar1Click);
    OK1->OnClick = ui::handler(this, &TF_CEP::OK1Click);
    Cancela1->OnClick = ui::handler(this, &TF_CEP::Cancela1Click);
}

void TF_CEP::Inicializa()
{
    Dados = TDadosCEP();
}

void TF_CEP::CopiaDados(const CepStruct& cep)
{
    Dados.CodigoMunicipio = cep.cod_munic;
    Dados.CEP = ComHifen(cep.cep);
    Dados.Endereco = cep.endereco;
    Dados.UF = cep.uf;
    Dados.Municipio = cep.nome_munic;
    Dados.Bairro = cep.bairro;
}

int TF_CEP::Consulta(const QString& pCEP)
{
    if (!CepBemFormado(pCEP))
        return -1;
    try {
        Inicializa();
        const ConfiguracaoServicoCep config = ConfiguracaoCep();
        const CepStructArray resposta = GetIQVDCep()->ConsultaCep(config.HashAutenticacao,
                                                                  QString(pCEP).remove(5, 1), config.Informacao);
        if (resposta.empty())
            return -1;
        if (!resposta.front())
            throw std::runtime_error("empty postal-code element");
        CopiaDados(*resposta.front());
        SincronizaTabelas();
        return 0;
    } catch (...) {
        return 9;
    }
}

void TF_CEP::SincronizaTabelas()
{
    Q_Cidade->Close();
    Q_Cidade->ParamByName("uf").SetValue(Dados.UF);
    Q_Cidade->ParamByName("descricao").SetValue(Dados.Municipio);
    Q_Cidade->Open();
    db::Connection& conexao = Q_Cidade->GetConnection();
    if (!Q_Cidade->IsEmpty()) {
        Dados.IDCidade = Q_Cidade->FieldByName("id_cidade").AsFloat();
    } else {
        Dados.IDCidade = double(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_CIDADE")));
        db::Query::run(conexao,
                       "insert into ZORVA_FIN.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) "
                       "values (:id, :id, :descricao, :uf, :ibge)",
                       {{"id", qint64(Dados.IDCidade)}, {"descricao", Dados.Municipio}, {"uf", Dados.UF},
                        {"ibge", CodigoIbge(Dados.CodigoMunicipio)}});
    }
    Q_Cidade->Close();

    Q_CEP->Close();
    Q_CEP->ParamByName("cep").SetValue(Dados.CEP);
    Q_CEP->Open();
    const bool existe = !Q_CEP->IsEmpty();
    Q_CEP->Close();
    if (!existe)
        db::Query::run(conexao,
                       "insert into ZORVA_FIN.cep (cep, logradouro, codigo_cidade, bairro) "
                       "values (:cep, :logradouro, :cidade, :bairro)",
                       {{"cep", Dados.CEP}, {"logradouro", Dados.Endereco}, {"cidade", qint64(Dados.IDCidade)},
                        {"bairro", Dados.Bairro}});
}

int TF_CEP::Pesquisa()
{
    if (ShowModal() != ui::mrOk)
        return -2;
    return Consulta(CDS->FieldByName(QStringLiteral("Cep")).AsString());
}

void TF_CEP::B_LocalizaClick()
{
    const ConfiguracaoServicoCep config = ConfiguracaoCep();
    const CepStructArray resposta = GetIQVDCep()->ConsultaEndereco(
        config.HashAutenticacao, edtEnd->text(), edtBairro->text(), edtMunic->text(), edtUf->text(),
        spnLimite->Value(), config.Informacao);
    CDS->CreateDataSet();
    CDS->DisableControls();
    for (const auto& cep : resposta) {
        if (cep)
            CDS->AppendRecord({ComHifen(cep->cep), cep->endereco, cep->bairro, cep->nome_munic, cep->uf});
    }
    CDS->First();
    CDS->EnableControls();
    setActiveControl(cxGrid1);
}

void TF_CEP::B_OKClick()
{
    setModalResult(ui::mrOk);
}

void TF_CEP::B_CancelaClick()
{
    setModalResult(ui::mrCancel);
}

void TF_CEP::cxGrid1DBTableView1DblClick()
{
    B_OK->Click();
}

void TF_CEP::Pesquisar1Click()
{
    B_Localiza->Click();
}

void TF_CEP::OK1Click()
{
    B_OK->Click();
}

void TF_CEP::Cancela1Click()
{
    B_Cancela->Click();
}

namespace {

// The ERP's own tables: an empty CEP is chosen from them first.
TEnderecoCEP PesquisaCEPTabela(QString cep)
{
    TEnderecoCEP endereco;
    if (cep.isEmpty()) {
        if (!F_PesquisaGlobal2)
            F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
        const QVariant escolhido = F_PesquisaGlobal2->Open(
            "SELECT /*PRG#4358*/ CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\", C.DESCRICAO \"Cidade\", C.UF \"Estado\"\n"
            "  FROM ZORVA_FIN.CEP CEP, ZORVA_FIN.CIDADE C\n"
            " WHERE CEP.CODIGO_CIDADE = C.ID_CIDADE",
            1, 3, 1, pgWordSearch);
        cep = escolhido.isNull() ? QString() : escolhido.toString();
    }
    if (cep.isEmpty())
        return endereco;
    db::Dataset consulta;
    consulta.SetDatabaseName(kBaseDados);
    consulta.SQL.SetText("SELECT C.DESCRICAO, C.ID_CIDADE, CEP.LOGRADOURO, CEP.BAIRRO, C.UF\n"
                         "  FROM ZORVA_FIN.CIDADE C, ZORVA_FIN.CEP CEP\n"
                         " WHERE C.ID_CIDADE = CEP.CODIGO_CIDADE\n"
                         "   AND CEP.CEP = :CEP");
    consulta.ParamByName("CEP").SetValue(cep);
    consulta.Open();
    if (consulta.IsEmpty()) {
        ui::MessageDlg(QStringLiteral("CEP Inválido!!"), ui::mtWarning, ui::mbOK);
        return endereco;
    }
    endereco.endereco = consulta.FieldByName("LOGRADOURO").AsString();
    endereco.bairro = consulta.FieldByName("BAIRRO").AsString();
    endereco.cidade = consulta.FieldByName("DESCRICAO").AsString();
    endereco.uf = consulta.FieldByName("UF").AsString();
    endereco.id_cidade = consulta.FieldByName("ID_CIDADE").AsFloat();
    endereco.cep = cep;
    return endereco;
}

void Recusa(const QString& mensagem)
{
    ui::MessageDlg(mensagem, ui::mtError, ui::mbOK);
    throw ui::Abort();
}

} // namespace

TEnderecoCEP pesquisaCEP(TF_CEP& dialogo, const QString& newCEP)
{
    const QVariant origem = BuscaValorCampo(QStringLiteral("ZORVA.CONFIG_ZORVA"), QStringLiteral("UTILIZA_WEBSERVICE_CEP"),
                                            QStringLiteral("1"), {}, QStringLiteral("1"));
    if (origem.toString() != QLatin1String("1"))
        return PesquisaCEPTabela(newCEP);
    const int resultado = newCEP.isEmpty() ? dialogo.Pesquisa() : dialogo.Consulta(newCEP);
    if (resultado == -2)
        return {};
    if (resultado == -1)
        Recusa(QStringLiteral("CEP não encontrado!"));
    if (resultado != 0)
        Recusa(QStringLiteral("Falha na Comunicação!"));
    const TDadosCEP& d = dialogo.Dados;
    return {d.CEP, d.Endereco, d.Municipio, d.Bairro, d.UF, {}, d.IDCidade};
}

} // namespace zorva
