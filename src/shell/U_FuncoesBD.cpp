#include "U_FuncoesBD.h"

#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <limits>
#include <stdexcept>

namespace zorva {

namespace {

using Parametros = std::vector<std::pair<QString, QVariant>>;

db::Connection& BaseDados()
{
    if (auto* connection = db::Connection::byName("Data_Base"))
        return *connection;
    throw db::DbError("A conexão \"Data_Base\" não está aberta.");
}

QVariant Consulta(const QString& sql, const Parametros& params = {})
{
    return db::Query::scalar(BaseDados(), sql, params);
}

QString TextoConsulta(const QString& sql, const Parametros& params = {})
{
    return Consulta(sql, params).toString();
}

// The key is bound in its text form, as the database would compare text with the key column.
// A text that is the canonical form of a number is bound as that number: against a column both
// compare alike, and against a literal key ("1" for the single settings row) only the number
// matches.
QVariant ValorChaveTexto(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime();
    const QString texto = valor.toString();
    bool inteiro = false;
    const qint64 numero = texto.toLongLong(&inteiro);
    if (inteiro && QString::number(numero) == texto)
        return numero;
    bool real = false;
    const double decimal = texto.toDouble(&real);
    if (real && QString::number(decimal, 'g', 15) == texto)
        return decimal;
    return texto;
}

QString SelecaoPorChave(const QString& tabela, const QString& campos, const QString& campoChave,
                        const QString& condicao)
{
    QString sql = "SELECT " + campos + " FROM " + tabela + " WHERE " + campoChave + " = :1";
    if (!condicao.isEmpty())
        sql += "\nAND (" + condicao + ")";
    return sql;
}

} // namespace

QVariant BuscaValorCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                         const QString& condicao, const QVariant& valorChave)
{
    return Consulta(SelecaoPorChave(tabela, campo, campoChave, condicao),
                    {{"1", ValorChaveTexto(valorChave)}});
}

std::unique_ptr<db::Params> BuscaCamposRegistro(const QString& tabela, const QString& campos,
                                                const QString& campoChave, const QString& condicao,
                                                const QVariant& valorChave)
{
    db::Dataset consulta;
    consulta.SetConnection(&BaseDados());
    consulta.SQL.SetText(SelecaoPorChave(tabela, campos, campoChave, condicao));
    consulta.ParamByName("1").SetValue(valorChave);
    consulta.Open();
    if (consulta.IsEmpty())
        return nullptr;
    auto registro = std::make_unique<db::Params>();
    registro->Rebuild(consulta.FieldNames());
    for (int i = 0; i < consulta.FieldCount(); ++i) {
        const db::Field& campo = consulta.Fields(i);
        db::Param& parametro = (*registro)[i];
        parametro.SetDataType(campo.DataType());
        parametro.SetValue(campo.AsString());
    }
    return registro;
}

QVariant ValorConfiguracao(const QString& coluna)
{
    db::Query consulta(BaseDados(), "SELECT " + coluna + " FROM ZORVA.CONFIG_ZORVA");
    consulta.exec();
    if (!consulta.next())
        return {};
    return consulta.value(coluna);
}

int EmpresaAtual()
{
    return Consulta("select ZORVA.PKG_ZORVA.Get_Empresa EMPRESA from dual").toInt();
}

QString NomeEmpresa(qint64 empresa)
{
    if (empresa <= 0)
        return "<Todas>";
    return TextoConsulta("select RAZAO_SOCIAL NOME from ZORVA_FIS.EMPRESA "
                         "WHERE Codigo_Empresa=:empresa",
                         {{"empresa", empresa}})
        .toUpper();
}

QString RamoAtividadeEmpresa(qint64 empresa)
{
    return TextoConsulta("select RAMO_ATIVIDADE from ZORVA_FIS.EMPRESA "
                         "where CODIGO_EMPRESA = :empresa",
                         {{"empresa", empresa}});
}

QImage LogotipoEmpresa()
{
    try {
        const QVariant logotipo =
            Consulta("select LOGOTIPO from ZORVA_FIS.EMPRESA "
                     "where CODIGO_EMPRESA = ZORVA.PKG_ZORVA.GET_EMPRESA");
        return QImage::fromData(logotipo.toByteArray());
    } catch (const std::exception&) {
        return {};
    }
}

QString NomeBaseDados()
{
    return TextoConsulta("select UPPER(min(name)) NAME from ZORVA.parameters");
}

QString UsuarioBanco()
{
    return UsuarioBanco(BaseDados());
}

QString UsuarioBanco(db::Connection& conexao)
{
    return db::Query::scalar(conexao, QStringLiteral("select user \"USER\" from dual")).toString();
}

int CodigoUsuarioBanco()
{
    return Consulta("select uid \"CODIGO_USER\" from dual").toInt();
}

QDateTime DataHoraServidor()
{
    return Consulta("SELECT SYSDATE \"Data\" FROM DUAL").toDateTime();
}

namespace {

// Any failure (no connection, no such sequence, no privilege) is the same message.
qint64 proximoValor(db::Connection* conexao, const QString& sequencia)
{
    const QString nome = sequencia.trimmed();
    try {
        return db::Query::scalar(conexao ? *conexao : BaseDados(), "SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL")
            .toLongLong();
    } catch (const std::exception&) {
        throw std::runtime_error(("Sequence " + nome + " não existe!").toStdString());
    }
}

} // namespace

qint64 ProximoValorSequencia(const QString& sequencia)
{
    return proximoValor(nullptr, sequencia);
}

qint64 ProximoValorSequencia(db::Connection& conexao, const QString& sequencia)
{
    return proximoValor(&conexao, sequencia);
}

db::Dataset& AbreConsulta(std::unique_ptr<db::Dataset>& consulta, const QString& sql)
{
    consulta = std::make_unique<db::Dataset>();
    consulta->SetDatabaseName("data_base");
    consulta->SQL.SetText(sql);
    consulta->Open();
    return *consulta;
}

qint64 ProximoCodigoTabela(const QString& campo, const QString& tabela)
{
    try {
        return Consulta("SELECT NVL(MAX(" + campo.trimmed() + "),0)+1 SEQUENCIAL FROM "
                        + tabela.trimmed())
            .toLongLong();
    } catch (const std::exception&) {
        return 0;
    }
}

void LimpaClausulaIn(int chave)
{
    db::Query::run(BaseDados(), "DELETE ZORVA.CLAUSULA_IN WHERE CHAVE = :Chave",
                   {{"Chave", chave}});
}

namespace {

bool CabeEmInteiro(qint64 valor)
{
    return valor >= std::numeric_limits<int>::min() && valor <= std::numeric_limits<int>::max();
}

// The column of the key list that holds a value of the variant's type, with the value as the
// database receives it; an empty column for a type the list cannot hold. Integers read from the
// database arrive as qint64: those within the range of int are integers like any other, only
// wider values are refused as 64-bit integers.
std::pair<QString, QVariant> ColunaClausulaIn(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::LongLong:
        if (!CabeEmInteiro(valor.toLongLong()))
            return {};
        [[fallthrough]];
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UChar:
        return {"NUMERO ) ", valor.toInt()};
    case QMetaType::Float:
    case QMetaType::Double:
        return {"NUMERO ) ", valor.toDouble()};
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return {"DATA )", QDateTime(valor.toDateTime().date(), QTime(0, 0))};
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return {"CARACTER ) ", valor.toString()};
    default:
        return {};
    }
}

} // namespace

void GravaClausulaIn(int chave, const QVariant& valor)
{
    const auto [coluna, dados] = ColunaClausulaIn(valor);
    if (coluna.isEmpty())
        throw std::runtime_error("Tipo de dado inválido!");
    db::Query::run(BaseDados(),
                   "INSERT INTO ZORVA.CLAUSULA_IN ( CHAVE , \n" + coluna
                       + "\nVALUES ( :CHAVE , :DADOS )",
                   {{"CHAVE", chave}, {"DADOS", dados}});
}

void AtivaTrechoSQL(db::Dataset& consulta, const QStringList& nomes, bool ativa)
{
    consulta.SQL.SwitchFragments(nomes, ativa);
}

void SubstituiTextoSQL(db::Dataset& consulta, const QString& textoAntigo, const QString& textoNovo)
{
    consulta.SQL.ReplaceInLines(textoAntigo, textoNovo);
}

void VerificaPermissaoFaturarCTe()
{
    const QVariant permitido = Consulta("Select nvl(cte_permitir_faturar,1) cte_permitir_faturar "
                                        "from ZORVA_RH.funcionario where username = TRIM(User) ");
    if (permitido.toInt() != 0)
        return;
    ui::MessageDlg("O seu Usuário não tem Permissão para Manifestar um CTe (Cadastro de "
                   "Funcionário aba \"Permissões\" sub-aba \"CTe\". Por Favor Verifique!",
                   ui::mtWarning, ui::mbOK);
    throw ui::Abort();
}

int EntidadeAtiva(qint64 idEntidade)
{
    return Consulta("select ativa from ZORVA_VEN.entidade where id_entidade = :id_entidade",
                    {{"id_entidade", idEntidade}})
        .toInt();
}

bool CNPJValido(const QString& cnpj)
{
    if (cnpj == "99.999.999/9999-99")
        return false;
    return TextoConsulta("select /*PRG#4370*/ zorva_mat.cnpj(:cnpj) \"valido\" from dual",
                         {{"cnpj", cnpj}})
        != "N";
}

bool RecursoApiConfigurado(const QString& nomeApi, const QString& nomeRecurso)
{
    return Consulta("select count(*) from ZORVA_MAT.integracao_api api\n"
                    "join ZORVA_MAT.integracao_recurso recurso\n"
                    "  on recurso.id_integracao_api = api.id_integracao_api\n"
                    "where upper(recurso.nome_recurso) = upper(:recurso)\n"
                    "  and (:api is null or instr(upper(api.nome), upper(:api)) > 0)\n"
                    "  and api.url is not null",
                    {{"recurso", nomeRecurso}, {"api", nomeApi}})
               .toLongLong()
        > 0;
}

bool BoletoHomologado(const QString& conta, qint64 sequencialContaCorrente,
                      qint64 idEspecieCobranca)
{
    const bool homologado =
        Consulta("select count(*) from ZORVA_FIN.homologacao_boleto\n"
                 "where sequencial_conta_corrente = :sequencial_conta_corrente\n"
                 "  and id_especie_cobranca = :id_especie_cobranca",
                 {{"sequencial_conta_corrente", sequencialContaCorrente},
                  {"id_especie_cobranca", idEspecieCobranca}})
            .toLongLong()
        > 0;
    if (!homologado)
        ui::MessageBox("ATENÇÃO: Não está homologada a impressão de boleto para a conta " + conta
                           + ", espécie de cobrança "
                           + text::FormatFloat("00000", double(idEspecieCobranca))
                           + " e não será possível a emissão do boleto, por favor, contacte o "
                             "administrador do sistema!",
                       ".:: Advertência ::.", ui::mbOK, ui::mtWarning);
    return homologado;
}

QString MensagemErroPacote(const QString& mensagem)
{
    const QString resposta = TextoConsulta(
        "select zorva.pkg_erro.MENSAGEM_PKG(:mensagem) mensagem from dual", {{"mensagem", mensagem}});
    return resposta.trimmed().isEmpty() ? mensagem : resposta;
}

bool PermissaoFormulario(const QString&, const QString&)
{
    return true;
}

bool RegistroAlterado(const db::Dataset* consulta)
{
    if (!consulta || !consulta->Active())
        return false;
    const db::DatasetState estado = consulta->State();
    if (estado != db::DatasetState::Insert && consulta->IsEmpty())
        return false;
    for (int i = 0; i < consulta->FieldCount(); ++i) {
        const db::Field& campo = consulta->Fields(i);
        if (campo.IsBlob()) {
            if (campo.Modified())
                return true;
        } else if (estado == db::DatasetState::Edit) {
            if (campo.NewValue().toString() != campo.OldValue().toString())
                return true;
        } else if (estado == db::DatasetState::Insert && !campo.IsNull()) {
            return true;
        }
    }
    return false;
}

} // namespace zorva
