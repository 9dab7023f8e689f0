#include "DocumentoModelo.h"

#include "platform/db/Dataset.h"
#include "platform/office/DocumentEngine.h"
#include "platform/office/OfficeError.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <utility>

namespace zorva {

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

[[noreturn]] void Para(const QString& mensagem)
{
    ui::MessageBox(mensagem, kAdvertencia, ui::mbOK, ui::mtError);
    throw ui::Abort();
}

QString ArquivoNumerado(const QString& arquivoModelo, int numero)
{
    const QFileInfo modelo(arquivoModelo);
    const QString sufixo = modelo.suffix().isEmpty() ? QString() : QStringLiteral(".") + modelo.suffix();
    return modelo.absolutePath() + QStringLiteral("/") + modelo.fileName() + QString::number(numero) + sufixo;
}

} // namespace

std::vector<ConsultaModelo> ConsultasDadosModelo(double idModelo)
{
    db::Dataset consulta;
    consulta.SetDatabaseName(QStringLiteral("DATA_BASE"));
    consulta.SQL.SetText(QStringLiteral(
        "SELECT /*PRG #7730*/ Q.NOME, M.NOME NOME_MASTER, Q.COMANDO_SQL\n"
        "  FROM ZORVA.MODELO_DOCUMENTO_QUERY Q\n"
        "  LEFT JOIN ZORVA.MODELO_DOCUMENTO_QUERY M ON M.ID_MODELO_DOCUMENTO_QUERY = Q.ID_QUERY_MASTER\n"
        " WHERE Q.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO\n"
        "   AND NVL(Q.PESQUISA, 0) = 0\n"
        " ORDER BY NVL(Q.ID_QUERY_MASTER, 0), Q.ID_MODELO_DOCUMENTO_QUERY"));
    consulta.ParamByName(QStringLiteral("ID_MODELO_DOCUMENTO")).SetAsFloat(idModelo);
    consulta.Open();
    std::vector<ConsultaModelo> consultas;
    for (; !consulta.Eof(); consulta.Next())
        consultas.push_back({consulta.FieldByName(QStringLiteral("NOME")).AsString().trimmed(),
                             consulta.FieldByName(QStringLiteral("NOME_MASTER")).AsString().trimmed(),
                             consulta.FieldByName(QStringLiteral("COMANDO_SQL")).AsString()});
    return consultas;
}

QString NomeModelo(double idModelo)
{
    db::Dataset consulta;
    consulta.SetDatabaseName(QStringLiteral("DATA_BASE"));
    consulta.SQL.SetText(QStringLiteral(
        "SELECT DESCRICAO FROM ZORVA.MODELO_DOCUMENTO WHERE ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO"));
    consulta.ParamByName(QStringLiteral("ID_MODELO_DOCUMENTO")).SetAsFloat(idModelo);
    consulta.Open();
    const QString codigo = QString::number(qint64(idModelo));
    return consulta.IsEmpty() ? codigo
                              : codigo + QStringLiteral(" - ") + consulta.FieldByName(QStringLiteral("DESCRICAO")).AsString();
}

bool GravaArquivoModelo(const QString& caminho, const QByteArray& modelo)
{
    QFile saida(caminho);
    return saida.open(QIODevice::WriteOnly | QIODevice::Truncate) && saida.write(modelo) == modelo.size() && saida.flush();
}

QString NomeBaseArquivo(const QString& nomeArquivo)
{
    const QString nome = QFileInfo(QString(nomeArquivo).replace(QChar(u'\\'), QChar(u'/'))).fileName();
    return nome == QLatin1String("..") || nome == QLatin1String(".") ? QString() : nome;
}

void AvisaSemSoftware()
{
    ui::MessageBox(QStringLiteral("Não existe nenhum Software necessário para visualizar o documento!\r"
                                  "Verifique a instalação do Microsoft Office ou OpenOffice"),
                   kAdvertencia, ui::mbOK, ui::mtError);
}

void AvisaModeloInacessivel()
{
    ui::MessageBox(QStringLiteral("Não foi possível acessar o modelo do Microsoft Word.\n"
                                  "Verifique se existe layout do modelo cadastrado ou se o mesmo não está sendo visualizado!"),
                   kAdvertencia, ui::mbOK, ui::mtWarning);
}

void AvisaProcessoConcluido()
{
    ui::MessageBox(QStringLiteral("Processo Concluído!"), QStringLiteral(".:: Aviso ::."), ui::mbOK, ui::mtInformation);
}

QString PastaTemporaria(std::unique_ptr<QTemporaryDir>& pasta)
{
    if (!pasta || !pasta->isValid()) {
        pasta = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("zorva-XXXXXX")));
        if (!pasta->isValid())
            throw std::runtime_error(("Não foi possível criar a pasta temporária: " + pasta->errorString()).toStdString());
    }
    return pasta->path() + QLatin1Char('/');
}

bool MostraCopias(CopiasDocumento& copias)
{
    const QStringList arquivos = copias.arquivos();
    copias.gravaEFecha();
    for (const QString& arquivo : arquivos)
        if (!ui::Interaction::instance().shellOpen(arquivo)) {
            ui::MessageBox(QStringLiteral("Não foi possível abrir o documento %1.\n"
                                          "Verifique se há um programa instalado para este tipo de arquivo.").arg(arquivo),
                           kAdvertencia, ui::mbOK, ui::mtWarning);
            return false;
        }
    return true;
}

// ---- as cópias ----

CopiasDocumento::~CopiasDocumento()
{
    try {
        descarta();
    } catch (...) {
    }
}

void CopiasDocumento::abre(const QString& arquivoModelo, bool numerar)
{
    if (numerar && !documentos_.empty()) {
        const QString numerado = ArquivoNumerado(arquivoModelo, quantidade() - 1);
        motor_.saveAs(documentos_.back(), numerado);
        arquivos_.back() = numerado;
    }
    documentos_.push_back(motor_.open(arquivoModelo));
    arquivos_ << arquivoModelo;
}

void CopiasDocumento::gravaEFecha()
{
    for (size_t i = 0; i < documentos_.size(); ++i)
        motor_.close(documentos_[i], true);
    documentos_.clear();
}

void CopiasDocumento::descarta()
{
    for (size_t i = 0; i < documentos_.size(); ++i) {
        try {
            motor_.close(documentos_[i], false);
        } catch (const office::OfficeError&) {
        }
    }
    documentos_.clear();
}

void CopiasDocumento::apagaArquivos()
{
    for (const QString& arquivo : std::as_const(arquivos_))
        QFile::remove(arquivo);
    arquivos_.clear();
}

QStringList CopiasDocumento::entregaArquivos()
{
    return std::exchange(arquivos_, QStringList());
}

void CopiasMostradas::guarda(CopiasDocumento& copias)
{
    for (const QString& arquivo : copias.entregaArquivos())
        if (!arquivos_.contains(arquivo))
            arquivos_ << arquivo;
}

void CopiasMostradas::apaga()
{
    for (const QString& arquivo : std::as_const(arquivos_))
        QFile::remove(arquivo);
    arquivos_.clear();
}

void SubstituiCampos(CopiasDocumento& copias, const QString& arquivoModelo, const std::vector<db::Dataset*>& masters,
                     bool numerar, const QString& nomeModelo)
{
    try {
        if (masters.empty()) {
            copias.abre(arquivoModelo, numerar);
            return;
        }
        QSet<QString> campos;
        for (db::Dataset* master : masters) {
            for (master->First(); !master->Eof(); master->Next()) {
                copias.abre(arquivoModelo, numerar);
                const int documento = copias.documentos().back();
                for (int i = 0; i < master->FieldCount(); ++i) {
                    const db::Field& campo = master->Fields(i);
                    campos.insert(campo.FieldName().toUpper());
                    copias.motor().replace(documento, QStringLiteral("<<") + campo.FieldName().toUpper() + QStringLiteral(">>"),
                                           campo.AsString());
                }
            }
        }
        if (copias.quantidade() == 0)
            Para(QStringLiteral("O modelo %1 não encontrou nenhum registro para o documento.").arg(nomeModelo));
        static const QRegularExpression marcador(QStringLiteral("<<([^<>]+)>>"));
        const QString texto = copias.motor().text(copias.documentos().front());
        const QRegularExpressionMatch sobra = marcador.match(texto);
        if (sobra.hasMatch())
            Para(QStringLiteral("O modelo %1 tem o campo \"%2\", que nenhuma consulta do modelo retorna.")
                     .arg(nomeModelo, sobra.captured(0)));
    } catch (const office::OfficeError& erro) {
        copias.descarta();
        Para(QStringLiteral("Modelo %1: %2").arg(nomeModelo, erro.message()));
    } catch (...) {
        copias.descarta();
        throw;
    }
}

int ContaTrabalhosImpressao(const QString& impressora, const QStringList& trabalhos)
{
    return office::PrintQueue::instance().pendingJobs(impressora, trabalhos);
}

bool ImprimeCopias(CopiasDocumento& copias, const QString& impressora, int vias)
{
    ui::Interaction& interacao = ui::Interaction::instance();
    for (size_t i = 0; i < copias.documentos().size(); ++i) {
        QStringList trabalhos;
        try {
            trabalhos = copias.motor().print(copias.documentos()[i], impressora, vias);
        } catch (const office::OfficeError& erro) {
            ui::MessageBox(erro.message(), kAdvertencia, ui::mbOK, ui::mtError);
            return false;
        }
        interacao.sleep(500);
        const qint64 inicio = interacao.tickCount();
        int pendentes = 0;
        while ((pendentes = ContaTrabalhosImpressao(impressora, trabalhos)) >= 1) {
            if (interacao.tickCount() - inicio >= kEsperaMaximaFila) {
                ui::MessageBox(QStringLiteral("A impressora %1 não terminou de imprimir a cópia %2 do documento em %3 segundos "
                                              "(%4 trabalho(s) ainda na fila). A impressão foi interrompida; verifique a impressora.")
                                   .arg(impressora.isEmpty() ? QStringLiteral("padrão") : impressora)
                                   .arg(i + 1)
                                   .arg(kEsperaMaximaFila / 1000)
                                   .arg(pendentes),
                               kAdvertencia, ui::mbOK, ui::mtWarning);
                return false;
            }
            interacao.sleep(500);
        }
    }
    return true;
}

} // namespace zorva
