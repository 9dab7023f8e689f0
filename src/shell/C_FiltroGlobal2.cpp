#include "C_FiltroGlobal2.h"

#include "C_Consult_Form5.h"
#include "C_Global_Form5.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"

#include <QEvent>
#include <QHBoxLayout>

namespace zorva {

namespace {

const QString kDataInvalida = QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA");
const QString kErroCriterio = QStringLiteral("Erro no Critério de Seleção!");
const QString kOperadorEntre = QStringLiteral("ENTRE");
const QString kOperadorNulo = QStringLiteral("NULO");

// How many values an operator compares the column with.
enum class Forma { Um, Dois, Lista, Nenhum };

struct Operador {
    QString nome;
    QString sql;
    Forma forma;
    QString antes;  // put before the value (LIKE patterns)
    QString depois; // put after it
};

const std::vector<Operador>& operadores()
{
    static const std::vector<Operador> lista{
        {QStringLiteral("CONTENDO"), QStringLiteral("LIKE"), Forma::Um, QStringLiteral("%"), QStringLiteral("%")},
        {QStringLiteral("DENTRO"), QStringLiteral("IN"), Forma::Lista, {}, {}},
        {QStringLiteral("DIFERENTE"), QStringLiteral("<>"), Forma::Um, {}, {}},
        {kOperadorEntre, QStringLiteral("BETWEEN"), Forma::Dois, {}, {}},
        {QStringLiteral("FINALIZADO"), QStringLiteral("LIKE"), Forma::Um, QStringLiteral("%"), {}},
        {QStringLiteral("IGUAL"), QStringLiteral("="), Forma::Um, {}, {}},
        {QStringLiteral("INICIADO"), QStringLiteral("LIKE"), Forma::Um, {}, QStringLiteral("%")},
        {QStringLiteral("MAIOR"), QStringLiteral(">"), Forma::Um, {}, {}},
        {QStringLiteral("MAIOR IGUAL"), QStringLiteral(">="), Forma::Um, {}, {}},
        {QStringLiteral("MENOR"), QStringLiteral("<"), Forma::Um, {}, {}},
        {QStringLiteral("MENOR IGUAL"), QStringLiteral("<="), Forma::Um, {}, {}},
        {kOperadorNulo, QStringLiteral("IS NULL"), Forma::Nenhum, {}, {}},
    };
    return lista;
}

// What an unknown operator stands for: nothing the database would accept.
const Operador kOperadorDesconhecido{{}, {}, Forma::Nenhum, {}, {}};

const Operador* operadorDe(const QString& nome)
{
    for (const Operador& operador : operadores())
        if (operador.nome == nome)
            return &operador;
    return nullptr;
}

// The texts the column is compared with, with the operator's "%" signs.
QStringList textosComparados(const Operador& operador, const QString& valor1, const QString& valor2)
{
    switch (operador.forma) {
    case Forma::Um:
        return {operador.antes + valor1 + operador.depois};
    case Forma::Dois:
        return {valor1, valor2};
    case Forma::Lista: {
        QStringList itens;
        for (const QString& item : valor1.split(QLatin1Char(',')))
            itens << item.trimmed();
        return itens;
    }
    case Forma::Nenhum:
        break;
    }
    return {};
}

// The operator and its parameter markers, as written after the column.
QString comparacao(const Operador& operador, const QStringList& marcadores)
{
    switch (operador.forma) {
    case Forma::Um:
        return operador.sql + QLatin1Char(' ') + marcadores.value(0);
    case Forma::Dois:
        return operador.sql + QLatin1Char(' ') + marcadores.join(QStringLiteral(" AND "));
    case Forma::Lista:
        return operador.sql + QStringLiteral(" (") + marcadores.join(QStringLiteral(", ")) + QLatin1Char(')');
    case Forma::Nenhum:
        break;
    }
    return operador.sql;
}

// A date criterion that is not a date ends the filter command after its error box.
struct DataInvalida {};

// The value as the column's type: texts as typed, dates read in the short date format, other
// columns converted to their type. An invalid (null) QVariant when the text does not convert.
QVariant valorTipado(const db::Field& campo, const QString& texto)
{
    switch (campo.DataType()) {
    case db::FieldType::DateTime: {
        QDate data;
        if (!text::TryStrToDate(texto, data))
            throw DataInvalida{};
        return data.startOfDay();
    }
    case db::FieldType::Integer: {
        bool ok = false;
        const qint64 numero = texto.toLongLong(&ok);
        return ok ? QVariant(numero) : QVariant();
    }
    case db::FieldType::Float: {
        double numero = 0;
        return text::TryStrToFloat(texto, numero) ? QVariant(numero) : QVariant();
    }
    default:
        return texto;
    }
}

// Index of the last line holding the marker; 0 when none does or only the first line does.
int ultimaLinhaCom(const QStringList& linhas, const QString& marca)
{
    for (int i = int(linhas.size()) - 1; i > 0; --i)
        if (linhas[i].contains(marca))
            return i;
    return 0;
}

QString nomeParametro(int indice)
{
    return QStringLiteral("PCRITERIO%1").arg(indice);
}

} // namespace

QString IdentificadorSQL(const QString& nome)
{
    QString dobrado = nome;
    dobrado.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + dobrado + QLatin1Char('"');
}

db::MemDataset* CriaTabelaCriterio(QObject* owner, const QString& name)
{
    auto* tabela = new db::MemDataset(owner);
    tabela->setObjectName(name);
    tabela->AddField(QStringLiteral("CONECTOR"), db::FieldType::String, 2);
    tabela->AddField(QStringLiteral("CAMPO"), db::FieldType::String, 30);
    tabela->AddField(QStringLiteral("OPERADOR"), db::FieldType::String, 15);
    tabela->AddField(QStringLiteral("VALOR1"), db::FieldType::String, 40);
    tabela->AddField(QStringLiteral("VALOR2"), db::FieldType::String, 40);
    tabela->CreateDataSet();
    return tabela;
}

void CopiaCriterios(db::Dataset& origem, db::Dataset& destino)
{
    destino.Close();
    destino.Open();
    origem.CheckBrowseMode();
    for (origem.First(); !origem.Eof(); origem.Next()) {
        destino.Append();
        for (int i = 0; i < origem.FieldCount() && i < destino.FieldCount(); ++i)
            destino.Fields(i).SetValue(origem.Fields(i).Value());
        destino.Post();
    }
}

// One criteria row as SQL: its line and the values of its parameters, in order.
struct TF_FiltroGlobal2::Criterio {
    QString linha;
    QVariantList valores;
    // False when a value does not convert to the column's type: the test open then fails.
    bool convertido = true;
};

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* owner) : ui::TForm(owner, QStringLiteral("F_FiltroGlobal2"))
{
    setCaption(QStringLiteral("Filtro"));
    SetFormFrame(*this, FormBorder::Single, false, false);

    Q_Criterio = CriaTabelaCriterio(this, QStringLiteral("Q_Criterio"));
    Q_Criterio->AfterInsert = [this](db::Dataset& ds) { Q_CriterioAfterInsert(ds); };
    DS_Criterio = new db::DataSource(this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));
    DS_Criterio->SetDataSet(Q_Criterio);
    QryTeste = new db::Dataset(this);
    QryTeste->setObjectName(QStringLiteral("QryTeste"));
    QryTeste->SetDatabaseName(QStringLiteral("Data_Base"));

    buildToolBar();
    buildHeader();
    buildRowEditor();
}

void TF_FiltroGlobal2::buildToolBar()
{
    const ToolBarFrame frame = BuildToolBar(*this);
    Panel_ToolBar = frame.Panel_ToolBar;
    B_OK = AddToolButton(*frame.ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = AddToolButton(*frame.ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_OK->OnClick = ui::handler(this, &TF_FiltroGlobal2::B_OK1Click);
    B_Cancela->OnClick = ui::handler(this, &TF_FiltroGlobal2::B_Cancela1Click);
}

void TF_FiltroGlobal2::buildHeader()
{
    Panel2 = new ui::TPanel(this, QStringLiteral("Panel2"));
    auto* linha = new QHBoxLayout(Panel2);
    int rotulo = 1;
    for (const char* texto : {"Critério de Seleção", "Campo", "Operador", "Valor"})
        linha->addWidget(new ui::TLabel(Panel2, QStringLiteral("Label%1").arg(rotulo++), QString::fromUtf8(texto)));
    DBNavigator1 = new ui::TPanel(Panel2, QStringLiteral("DBNavigator1"));
    auto* botoes = new QHBoxLayout(DBNavigator1);
    botoes->setContentsMargins(0, 0, 0, 0);
    nbInsert = new ui::TSpeedButton(DBNavigator1, QStringLiteral("nbInsert"), QStringLiteral("+"));
    nbDelete = new ui::TSpeedButton(DBNavigator1, QStringLiteral("nbDelete"), QStringLiteral("-"));
    botoes->addWidget(nbInsert);
    botoes->addWidget(nbDelete);
    linha->addWidget(DBNavigator1);
    nbInsert->OnClick = ui::handler(this, &TF_FiltroGlobal2::NavegadorInsereClick);
    nbDelete->OnClick = ui::handler(this, &TF_FiltroGlobal2::NavegadorExcluiClick);
    FormColumn(*this).addWidget(Panel2);
}

void TF_FiltroGlobal2::buildRowEditor()
{
    DBCtrlGrid1 = new ui::TDBGrid(this, QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setDataSource(DS_Criterio);
    DBCtrlGrid1->setReadOnly(true);
    DBCtrlGrid1->setRowSelect(true);
    DBCtrlGrid1->setMinimumHeight(8 * DBCtrlGrid1->fontMetrics().height() * 3 / 2);
    FormColumn(*this).addWidget(DBCtrlGrid1);

    auto* linha = new ui::TPanel(this, QStringLiteral("PanelLinha"));
    auto* controles = new QHBoxLayout(linha);
    const auto combo = [&](const QString& nome, const QString& campo, const QStringList& itens) {
        auto* box = new ui::TDBComboBox(linha, nome);
        box->setItems(itens);
        box->setDataSource(DS_Criterio);
        box->setDataField(campo);
        controles->addWidget(box);
        return box;
    };
    const auto edit = [&](const QString& nome, const QString& campo) {
        auto* valor = new ui::TDBEdit(linha, nome);
        valor->setDataSource(DS_Criterio);
        valor->setDataField(campo);
        valor->installEventFilter(this);
        controles->addWidget(valor);
        return valor;
    };
    QStringList nomes;
    for (const Operador& operador : operadores())
        nomes << operador.nome;
    DBComboBox3 = combo(QStringLiteral("DBComboBox3"), QStringLiteral("CONECTOR"), {QStringLiteral("E"), QStringLiteral("OU")});
    DBComboBox1 = combo(QStringLiteral("DBComboBox1"), QStringLiteral("CAMPO"), {});
    DBComboBox2 = combo(QStringLiteral("DBComboBox2"), QStringLiteral("OPERADOR"), nomes);
    DBEdit1 = edit(QStringLiteral("DBEdit1"), QStringLiteral("VALOR1"));
    DBEdit2 = edit(QStringLiteral("DBEdit2"), QStringLiteral("VALOR2"));
    DBEdit1->setCursor(Qt::IBeamCursor);
    DBEdit2->setCursor(Qt::ForbiddenCursor);
    DBComboBox2->OnChange = ui::handler(this, &TF_FiltroGlobal2::DBComboBox2Change);
    DBEdit2->OnEnter = ui::handler(this, &TF_FiltroGlobal2::DBEdit2Click);
    FormColumn(*this).addWidget(linha);
}

bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* event)
{
    const bool clique = event->type() == QEvent::MouseButtonPress;
    const bool duploClique = event->type() == QEvent::MouseButtonDblClick;
    if (watched == DBEdit1 && clique)
        ui::guarded([this] { DBEdit1Click(); });
    else if (watched == DBEdit2 && (clique || duploClique))
        ui::guarded([this] { DBEdit2Click(); });
    return ui::TForm::eventFilter(watched, event);
}

void TF_FiltroGlobal2::B_OK1Click()
{
    setModalResult(ui::mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click()
{
    setModalResult(ui::mrCancel);
}

void TF_FiltroGlobal2::NavegadorInsereClick()
{
    Q_Criterio->Insert();
}

void TF_FiltroGlobal2::NavegadorExcluiClick()
{
    if (!Q_Criterio->IsEmpty())
        Q_Criterio->Delete();
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("CONECTOR")).SetAsString(QStringLiteral("E"));
    DataSet.FieldByName(QStringLiteral("OPERADOR")).SetAsString(QStringLiteral("IGUAL"));
    db::Field& campo = DataSet.FieldByName(QStringLiteral("CAMPO"));
    if (campo.IsNull())
        campo.SetAsString(CampoDefault);
}

void TF_FiltroGlobal2::setValueEditable(ui::TDBEdit* edit, bool editable)
{
    edit->setReadOnly(!editable);
    edit->setCursor(editable ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

void TF_FiltroGlobal2::DBEdit1Click()
{
    setValueEditable(DBEdit1, DBComboBox2->Text() != kOperadorNulo);
}

void TF_FiltroGlobal2::DBEdit2Click()
{
    setValueEditable(DBEdit2, DBComboBox2->Text() == kOperadorEntre);
}

void TF_FiltroGlobal2::DBComboBox2Change()
{
    const QString operador = DBComboBox2->Text();
    if (operador == kOperadorEntre)
        return;
    if (Q_Criterio->State() == db::DatasetState::Browse)
        Q_Criterio->Edit();
    Q_Criterio->FieldByName(QStringLiteral("VALOR2")).Clear();
    if (operador == kOperadorNulo)
        Q_Criterio->FieldByName(QStringLiteral("VALOR1")).Clear();
}

void TF_FiltroGlobal2::Filtro(db::Dataset& MTable)
{
    DBComboBox1->setItems(MTable.FieldNames());
    DBComboBox1->Link().show();
    CampoDefault = MTable.FieldCount() > 0 ? MTable.Fields(0).FieldName() : QString();
    ParametersValues = MTable.GetParams();
    struct Esquece {
        db::Params& valores;
        ~Esquece() { valores = db::Params(); }
    } esquece{ParametersValues};
    const QStringList linhas = MTable.SQL.Lines();
    Q_Criterio->First();
    OK = false;
    if (ShowModal() != ui::mrOk)
        return;
    aplicaFiltro(MTable, linhas);
}

void TF_FiltroGlobal2::aplicaFiltro(db::Dataset& MTable, QStringList linhas)
{
    // The order tail goes after the new criteria; the previous criteria go away.
    QStringList cauda;
    const int where = ultimaLinhaCom(linhas, kClausulaWhere);
    const int orderBy = ultimaLinhaCom(linhas, kClausulaOrderBy);
    if (orderBy != 0) {
        cauda = linhas.mid(orderBy);
        linhas = linhas.mid(0, orderBy);
    }
    if (where != 0)
        linhas = linhas.mid(0, where);

    std::vector<Criterio> criterios;
    try {
        criterios = leCriterios(MTable);
    } catch (const DataInvalida&) {
        ui::MessageDlg(kDataInvalida, ui::mtError, ui::mbOK);
        return;
    }
    for (std::size_t i = 0; i < criterios.size(); ++i) {
        if (i == 0)
            linhas << kClausulaWhere << QStringLiteral("WHERE ");
        linhas << criterios[i].linha;
    }
    if (!testaCriterios(MTable, linhas, criterios)) {
        ui::MessageDlg(kErroCriterio, ui::mtError, ui::mbOK);
        return;
    }
    MTable.SQL.SetLines(linhas + cauda);
    MTable.GetParams().AssignValues(ParametersValues);
    atribuiParametros(MTable.GetParams(), criterios);
    MTable.Open();
    OK = true;
}

std::vector<TF_FiltroGlobal2::Criterio> TF_FiltroGlobal2::leCriterios(const db::Dataset& MTable)
{
    std::vector<Criterio> criterios;
    int parametro = 0;
    Q_Criterio->CheckBrowseMode();
    for (Q_Criterio->First(); !Q_Criterio->Eof(); Q_Criterio->Next()) {
        const auto texto = [this](const char* coluna) {
            return Q_Criterio->FieldByName(QString::fromLatin1(coluna)).AsString().trimmed();
        };
        const QString nomeCampo = texto("CAMPO");
        const db::Field& campo = MTable.FieldByName(nomeCampo);
        const Operador* conhecido = operadorDe(texto("OPERADOR"));
        const Operador& operador = conhecido ? *conhecido : kOperadorDesconhecido;
        Criterio criterio;
        criterio.convertido = conhecido != nullptr;
        QStringList marcadores;
        for (const QString& valor : textosComparados(operador, texto("VALOR1"), texto("VALOR2"))) {
            const QVariant tipado = valorTipado(campo, valor);
            criterio.convertido = criterio.convertido && tipado.isValid();
            criterio.valores << tipado;
            marcadores << QLatin1Char(':') + nomeParametro(++parametro);
        }
        // The first row's connector does not count.
        const QString conector = criterios.empty() ? QString()
                                 : texto("CONECTOR") == QLatin1String("OU") ? QStringLiteral("OR ")
                                                                              : QStringLiteral("AND ");
        criterio.linha = conector + IdentificadorSQL(nomeCampo) + QLatin1Char(' ') + comparacao(operador, marcadores);
        criterios.push_back(std::move(criterio));
    }
    return criterios;
}

void TF_FiltroGlobal2::atribuiParametros(db::Params& params, const std::vector<Criterio>& criterios) const
{
    int parametro = 0;
    for (const Criterio& criterio : criterios)
        for (const QVariant& valor : criterio.valores) {
            // A parameter of the same name in an earlier filter may have had another type.
            db::Param& param = params.ParamByName(nomeParametro(++parametro));
            param.SetDataType(db::FieldType::Unknown);
            param.SetValue(valor);
        }
}

bool TF_FiltroGlobal2::testaCriterios(db::Dataset& MTable, const QStringList& linhas,
                                      const std::vector<Criterio>& criterios)
{
    for (const Criterio& criterio : criterios)
        if (!criterio.convertido)
            return false;
    QryTeste->SetConnection(&MTable.GetConnection());
    QryTeste->SQL.SetLines(linhas + QStringList{criterios.empty() ? QStringLiteral("WHERE 1 = 0")
                                                                   : QStringLiteral("AND 1 = 0")});
    QryTeste->GetParams().AssignValues(ParametersValues);
    try {
        atribuiParametros(QryTeste->GetParams(), criterios);
        const db::ReadOnlyScope somenteLeitura(MTable.GetConnection());
        QryTeste->Open();
        QryTeste->Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace zorva
