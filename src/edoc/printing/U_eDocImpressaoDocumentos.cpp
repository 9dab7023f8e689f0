#include "U_eDocImpressaoDocumentos.h"


#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/office/DocumentEngine.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"
#include "platform/ui/Abort.h"
#include "platform/ui/StdCtrls.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

namespace zorva {

TF_eDocImpressaoDocumentos* F_eDocImpressaoDocumentos = nullptr;

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");
const QString kPrefixoConsulta = QStringLiteral("RBspd_");

// Os modelos que o usuário do banco pode ver (igualdade com o usuário, não LIKE).
const QString kModeloVisivel = QStringLiteral(
    "EXISTS (SELECT 1 FROM ZORVA.GRUPO_DOCUMENTO_PASTA GP, ZORVA.GRUPO_DOCUMENTO_USUARIO GU\n"
    "         WHERE GP.ID_GRUPO_DOCUMENTO_PASTA = M.ID_GRUPO_DOCUMENTO_PASTA\n"
    "           AND GU.ID_GRUPO_DOCUMENTO = GP.ID_GRUPO_DOCUMENTO\n"
    "           AND GU.USUARIO = :USUARIO)");

// O subcontratado é uma das empresas do grupo.
const QString kSubcontratadoProprio = QStringLiteral(
    "EXISTS (SELECT 1 FROM ZORVA_VEN.ENTIDADE E, ZORVA_VEN.TRANSPORTADORA T, ZORVA_FIS.EMPRESA EM\n"
    "         WHERE E.CODIGO_ENTIDADE = C.SUBCONTRATADO_ID_ENTIDADE\n"
    "           AND T.ID_ENTIDADE = E.ID_ENTIDADE\n"
    "           AND EM.CGC = E.CPF_CNPJ)");

const QString kColunasCte = QStringLiteral("C.ID_CTE, C.SITUACAO, C.FORMA_EMISSAO, C.NUMERO_DOCUMENTO");
const QString kCtesDaTela = QStringLiteral("C.ID_CTE IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 16)");

QString SqlDocumentos()
{
    const QString modelo = QStringLiteral(
        "SELECT M.ID_MODELO_DOCUMENTO, '%1' TIPO, M.NOME_ARQUIVO || '-' || TO_CHAR(C.ID_CTE) NOME_ARQUIVO,\n"
        "       M.NOME_ARQUIVO ARQUIVO_MODELO, M.MODELO, M.TIPO TIPO_DOCUMENTO, ") + kColunasCte + QStringLiteral("\n");
    const QString semModelo = QStringLiteral(
        "SELECT 0 ID_MODELO_DOCUMENTO, '%1' TIPO, NULL NOME_ARQUIVO, NULL ARQUIVO_MODELO, NULL MODELO,\n"
        "       NULL TIPO_DOCUMENTO, ") + kColunasCte + QStringLiteral("\n");
    return QStringLiteral("SELECT * FROM (\n")
           + modelo.arg(QStringLiteral("CO"))
           + QStringLiteral(
               "  FROM ZORVA_FIS.CTE C, ZORVA_FIS.CTE_VIAGEM_PEDIDO VP, ZORVA_FIS.CTE_VIAGEM V,\n"
               "       ZORVA_VEN.PARAMETROS PV, ZORVA.MODELO_DOCUMENTO M\n"
               " WHERE ") + kCtesDaTela + QStringLiteral("\n"
               "   AND VP.ID_CTE = C.ID_CTE AND V.ID_CTE_VIAGEM = VP.ID_CTE_VIAGEM AND V.SUBCONTRATACAO = 1\n"
               "   AND C.TIPO_CTE IN (0, 3)\n"
               "   AND PV.CODIGO_EMPRESA = C.CODIGO_EMPRESA\n"
               "   AND M.ID_MODELO_DOCUMENTO = PV.ID_MODELO_DOCUMENTO_CONTRATO\n"
               "   AND ") + kModeloVisivel + QStringLiteral("\n"
               "   AND NOT ") + kSubcontratadoProprio + QStringLiteral("\n"
               "UNION ALL\n")
           + modelo.arg(QStringLiteral("DE"))
           + QStringLiteral(
               "  FROM ZORVA_FIS.CTE C, ZORVA_VEN.DOCUMENTOS_TRANSPORTADORA D, ZORVA.MODELO_DOCUMENTO M\n"
               " WHERE ") + kCtesDaTela + QStringLiteral("\n"
               "   AND D.CODIGO_EMPRESA = C.CODIGO_EMPRESA\n"
               "   AND D.ID_ENTIDADE = DECODE(C.TOMADOR_PAPEL, 0, C.REMETENTE_ID_ENTIDADE, 1, C.EXPEDIDOR_ID_ENTIDADE,\n"
               "                              2, C.RECEBEDOR_ID_ENTIDADE, 3, C.DESTINATARIO_ID_ENTIDADE,\n"
               "                              4, C.TOMADOR_ID_ENTIDADE)\n"
               "   AND M.ID_MODELO_DOCUMENTO = D.ID_MODELO_DOCUMENTO\n"
               "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIS.CTE S WHERE S.ID_CTE_SUBSTITUIDO = C.ID_CTE)\n"
               "   AND C.TIPO_CTE IN (0, 3)\n"
               "   AND ") + kModeloVisivel + QStringLiteral("\n"
               "UNION ALL\n")
           + semModelo.arg(QStringLiteral("CA"))
           + QStringLiteral(
               "  FROM ZORVA_FIS.CTE C\n"
               " WHERE ") + kCtesDaTela + QStringLiteral("\n"
               "   AND EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_CARTA_FRETE CF WHERE CF.ID_CTE = C.ID_CTE)\n"
               "   AND C.TIPO_CTE IN (0, 3)\n"
               "   AND NOT ") + kSubcontratadoProprio + QStringLiteral("\n"
               "UNION ALL\n")
           + semModelo.arg(QStringLiteral("AB"))
           + QStringLiteral(
               "  FROM ZORVA_FIS.CTE C\n"
               " WHERE ") + kCtesDaTela + QStringLiteral("\n"
               "   AND EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO AP, ZORVA_FIS.CTE_VIAGEM_ABASTECIMENTO A\n"
               "                WHERE AP.ID_CTE = C.ID_CTE AND A.ID_CTE_VIAGEM = AP.ID_CTE_VIAGEM)\n"
               ")\n"
               "ORDER BY ID_CTE, TIPO");
}

// "contrato.docx" do CT-e 5 fica "contrato-5.docx": o arquivo guarda a extensão do seu tipo.
QString ArquivoDoCte(const QString& arquivoModelo, qint64 idCte)
{
    const QString nome = NomeBaseArquivo(arquivoModelo);
    const QFileInfo info(nome.isEmpty() ? QStringLiteral("documento") : nome);
    const QString sufixo = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    return info.completeBaseName() + QStringLiteral("-") + QString::number(idCte) + sufixo;
}

} // namespace

TF_eDocImpressaoDocumentos::TF_eDocImpressaoDocumentos(QWidget* owner)
    : TF_Print_Form5(owner, QStringLiteral("F_eDocImpressaoDocumentos"))
{
    montaTela();
    B_Visualiza->OnClick = ui::handler(this, &TF_eDocImpressaoDocumentos::B_VisualizaClick);
    B_Imprime->OnClick = ui::handler(this, &TF_eDocImpressaoDocumentos::B_VisualizaClick);
    OnShow = ui::handler(this, &TF_eDocImpressaoDocumentos::FormShow);
    FormCreate(this);
}

TF_eDocImpressaoDocumentos::~TF_eDocImpressaoDocumentos()
{
    FechaOffice();
}

void TF_eDocImpressaoDocumentos::montaTela()
{
    setCaption(QStringLiteral("Impressão de Documentos"));
    auto* caixa = new ui::TGroupBox(this, QStringLiteral("gbDocumentos"), QStringLiteral("Documentos"));
    auto* coluna = new QVBoxLayout(caixa);
    const auto marca = [&](const QString& nome, const QString& texto) {
        auto* caixaMarca = new ui::TCheckBox(caixa, nome, texto);
        caixaMarca->setEnabled(false);
        coluna->addWidget(caixaMarca);
        return caixaMarca;
    };
    chkContrato = marca(QStringLiteral("chkContrato"), QStringLiteral("Contrato Prestação Serviço"));
    chkDeclaracao = marca(QStringLiteral("chkDeclaracao"), QStringLiteral("Declaração"));
    chkCartaFrete = marca(QStringLiteral("chkCartaFrete"), QStringLiteral("Carta Frete"));
    chkAbastecimento = marca(QStringLiteral("chkAbastecimento"), QStringLiteral("Abastecimento Viagem"));
    FormColumn(*this).addWidget(caixa);
    FormColumn(*this).addStretch(1);
    resize(360, 220);

    ppQ_Reports = new db::Dataset(this);
    ppQ_Reports->setObjectName(QStringLiteral("ppQ_Reports"));
    ppQ_Reports->SetDatabaseName(QStringLiteral("Data_Base"));
    ppQ_Reports->SQL.SetText(SqlDocumentos());
}

void TF_eDocImpressaoDocumentos::FormCreate(QObject* Sender)
{
    TF_Print_Form5::FormCreate(Sender);
    DiretorioTemp = PastaTemporaria(pastaTemporaria_);
}

void TF_eDocImpressaoDocumentos::FormShow(QObject* Sender)
{
    TF_Print_Form5::FormShow(Sender);
    ppQ_Reports->Close();
    ppQ_Reports->ParamByName(QStringLiteral("USUARIO")).SetAsString(UsuarioBanco().trimmed());
    ppQ_Reports->Open();
    for (ui::TCheckBox* caixa : {chkContrato, chkDeclaracao, chkCartaFrete, chkAbastecimento})
        caixa->setEnabled(false);
    for (ppQ_Reports->First(); !ppQ_Reports->Eof(); ppQ_Reports->Next()) {
        const QString tipo = ppQ_Reports->FieldByName(QStringLiteral("TIPO")).AsString();
        ui::TCheckBox* caixa = tipo == QLatin1String("CO")   ? chkContrato
                               : tipo == QLatin1String("DE") ? chkDeclaracao
                               : tipo == QLatin1String("CA") ? chkCartaFrete
                                                             : chkAbastecimento;
        caixa->setEnabled(true);
        caixa->setChecked(true);
    }
    Software = office::DocumentEngine::instance().available() ? QStringLiteral("WORD") : QStringLiteral("NENHUM");
}

bool TF_eDocImpressaoDocumentos::documentoMarcado() const
{
    return chkContrato->isChecked() || chkDeclaracao->isChecked() || chkCartaFrete->isChecked()
           || chkAbastecimento->isChecked();
}

void TF_eDocImpressaoDocumentos::verificaAutorizacao()
{
    for (ppQ_Reports->First(); !ppQ_Reports->Eof(); ppQ_Reports->Next())
        if (ppQ_Reports->FieldByName(QStringLiteral("SITUACAO")).AsString() != QLatin1String("A")
            && ppQ_Reports->FieldByName(QStringLiteral("FORMA_EMISSAO")).AsInteger() == 1) {
            ui::MessageDlg(QStringLiteral("O CT-e ") + ppQ_Reports->FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).AsString()
                               + QStringLiteral(" Não esta com situação Autorizada! Por favor Verifique."),
                           ui::mtWarning, ui::mbOK);
            throw ui::Abort();
        }
}

void TF_eDocImpressaoDocumentos::B_VisualizaClick(QObject* Sender)
{
    const bool imprime = Sender == B_Imprime;
    if (!documentoMarcado()) {
        ui::MessageDlg(QStringLiteral("É Necessário Informar um Tipo de Documento!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    verificaAutorizacao();
    bool completo = true;
    if (chkContrato->isChecked() || chkDeclaracao->isChecked()) {
        cont = 0;
        QString tipoDocumento;
        for (ppQ_Reports->First(); !ppQ_Reports->Eof(); ppQ_Reports->Next()) {
            const QString tipo = ppQ_Reports->FieldByName(QStringLiteral("TIPO")).AsString();
            if (!((tipo == QLatin1String("CO") && chkContrato->isChecked())
                  || (tipo == QLatin1String("DE") && chkDeclaracao->isChecked())))
                continue;
            try {
                LimpaClausulaIn(kChaveCteDocumento);
                GravaClausulaIn(kChaveCteDocumento, int(ppQ_Reports->FieldByName(QStringLiteral("ID_CTE")).AsInteger()));
                ++cont;
                tipoDocumento = ppQ_Reports->FieldByName(QStringLiteral("TIPO_DOCUMENTO")).AsString();
            } catch (const std::exception&) {
                ui::MessageBox(QStringLiteral("Problemas ao buscar o modelo. Verifique o cadastro de modelos!"), kAdvertencia,
                               ui::mbOK, ui::mtError);
            }
            const double idModelo = ppQ_Reports->FieldByName(QStringLiteral("ID_MODELO_DOCUMENTO")).AsFloat();
            try {
                const bool feito = tipoDocumento == QLatin1String("R") ? relatorio(idModelo, imprime)
                                                                       : documento(idModelo, imprime);
                completo = completo && feito;
            } catch (const ui::Abort&) {
                completo = false;
            }
            liberaComponentes(idModelo);
        }
        if (imprime)
            FechaOffice();
    }
    ImpressoesGerenciador* tela = ImpressoesGerenciadorAberto();
    if (chkCartaFrete->isChecked() && tela)
        tela->imprimeCartaFrete(imprime);
    if (chkAbastecimento->isChecked() && tela)
        tela->previewAbastecimentoViagem(imprime);
    if (completo)
        AvisaProcessoConcluido();
}

// ---- componentes do modelo, com os detalhes ligados aos mestres ----

db::Dataset* TF_eDocImpressaoDocumentos::consulta(const QString& nome) const
{
    return findChild<db::Dataset*>(kPrefixoConsulta + nome, Qt::FindDirectChildrenOnly);
}

void TF_eDocImpressaoDocumentos::criaComponentes(double idModelo)
{
    for (const ConsultaModelo& item : ConsultasDadosModelo(idModelo)) {
        auto* dados = new db::Dataset(this);
        dados->setObjectName(kPrefixoConsulta + item.nome);
        dados->SetDatabaseName(QStringLiteral("DATA_BASE"));
        dados->SQL.SetText(item.comandoSql);
        if (!item.nomeMaster.isEmpty())
            if (auto* master = findChild<db::DataSource*>(QStringLiteral("RBds_") + item.nomeMaster, Qt::FindDirectChildrenOnly))
                dados->SetMasterSource(master);
        dados->AfterScroll = [this](db::Dataset& d) { AtualizaDetalhes(d); };
        auto* fonte = new db::DataSource(this);
        fonte->setObjectName(QStringLiteral("RBds_") + item.nome);
        fonte->SetDataSet(dados);
    }
}

void TF_eDocImpressaoDocumentos::AtualizaDetalhes(db::Dataset& DataSet)
{
    const QString master = DataSet.objectName().mid(kPrefixoConsulta.size());
    auto detalhes = std::make_unique<db::Dataset>();
    detalhes->SetDatabaseName(QStringLiteral("DATA_BASE"));
    detalhes->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #7730*/ Q.NOME FROM ZORVA.MODELO_DOCUMENTO_QUERY Q, ZORVA.MODELO_DOCUMENTO_QUERY M\n"
        " WHERE M.ID_MODELO_DOCUMENTO_QUERY = Q.ID_QUERY_MASTER AND M.NOME = :NOME AND NVL(Q.PESQUISA, 0) = 0"));
    detalhes->ParamByName(QStringLiteral("NOME")).SetAsString(master);
    detalhes->Open();
    for (; !detalhes->Eof(); detalhes->Next()) {
        db::Dataset* detalhe = consulta(detalhes->Fields(0).AsString().trimmed());
        if (!detalhe)
            continue;
        try {
            if (!detalhe->Active())
                detalhe->Open();
            detalhe->Refresh();
        } catch (const std::exception&) {
        }
    }
}

void TF_eDocImpressaoDocumentos::liberaComponentes(double idModelo)
{
    CurrentReport.reset();
    for (const ConsultaModelo& item : ConsultasDadosModelo(idModelo)) {
        delete findChild<QObject*>(QStringLiteral("RBds_") + item.nome, Qt::FindDirectChildrenOnly);
        delete consulta(item.nome);
    }
}

bool TF_eDocImpressaoDocumentos::relatorio(double idModelo, bool imprime)
{
    // O layout vem da linha do modelo na lista, o nome do cadastro do modelo.
    CurrentReport = std::make_unique<report::Report>();
    try {
        CurrentReport->loadTemplate(ppQ_Reports->FieldByName(QStringLiteral("MODELO")).AsBytes());
    } catch (const report::ReportError& erro) {
        ui::MessageBox(QStringLiteral("Problemas ao carregar o layout do modelo %1:\n%2").arg(NomeModelo(idModelo), QString::fromUtf8(erro.what())),
                       kAdvertencia, ui::mbOK, ui::mtError);
        return false;
    }
    CurrentReport->name = NomeModelo(idModelo);
    criaComponentes(idModelo);
    for (const ConsultaModelo& item : ConsultasDadosModelo(idModelo))
        report::bindDataset(*CurrentReport, item.nome, *consulta(item.nome));
    if (imprime)
        CurrentReport->print(report::PrinterOptions{});
    else
        MostraRelatorio(*CurrentReport, this);
    return true;
}

bool TF_eDocImpressaoDocumentos::documento(double idModelo, bool imprime)
{
    if (Software == QLatin1String("NENHUM")) {
        AvisaSemSoftware();
        return false;
    }
    criaComponentes(idModelo);
    const QString arquivo = DiretorioTemp + ArquivoDoCte(ppQ_Reports->FieldByName(QStringLiteral("ARQUIVO_MODELO")).AsString(),
                                                         ppQ_Reports->FieldByName(QStringLiteral("ID_CTE")).AsInteger());
    if (!GravaArquivoModelo(arquivo, ppQ_Reports->FieldByName(QStringLiteral("MODELO")).AsBytes())) {
        AvisaModeloInacessivel();
        return false;
    }
    std::vector<db::Dataset*> masters;
    for (const ConsultaModelo& item : ConsultasDadosModelo(idModelo)) {
        db::Dataset* dados = consulta(item.nome);
        if (!dados || !item.nomeMaster.isEmpty())
            continue;
        // Fechada e reaberta, para ler o CT-e que está agora na chave 17.
        dados->Close();
        try {
            dados->Open();
        } catch (const db::DbError& erro) {
            ui::MessageBox(QStringLiteral("Problemas ao executar a consulta %1 do modelo %2:\n%3")
                               .arg(item.nome, NomeModelo(idModelo), QString::fromUtf8(erro.what())),
                           kAdvertencia, ui::mbOK, ui::mtError);
            return false;
        }
        masters.push_back(dados);
    }
    FechaOffice();
    DocWord = std::make_unique<CopiasDocumento>(office::DocumentEngine::instance());
    SubstituiCampos(*DocWord, arquivo, masters, false, NomeModelo(idModelo));
    if (!imprime)
        return MostraCopias(*DocWord);
    const bool impresso = ImprimeCopias(*DocWord, QString(), 1);
    DocWord->descarta();
    DocWord->apagaArquivos();
    return impresso;
}

void TF_eDocImpressaoDocumentos::FechaOffice()
{
    if (DocWord) {
        DocWord->descarta();
        CopiasVisualizadas.guarda(*DocWord);
    }
    DocWord.reset();
}

} // namespace zorva
