#pragma once
// O que as telas de modelos de documento compartilham: as consultas de dados de um modelo, as
// cópias de um documento do processador de texto (uma por linha das consultas mestre, com os
// campos "<<NOME>>" substituídos), a impressão dessas cópias com a espera na fila da
// impressora, e as chaves da lista de chaves dos parâmetros de lista.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace zorva::db {
class Dataset;
}

namespace zorva::office {
class DocumentEngine;
}

namespace zorva {

// Chave da lista ZORVA.CLAUSULA_IN de um parâmetro de lista do modelo: uma faixa só dos modelos,
// longe das chaves que as outras telas usam (1, 2, 5, 6, 9, 10, 13 a 17).
inline constexpr int kBaseChaveListaModelo = 7730000;
inline int ChaveListaModelo(int ordem)
{
    return kBaseChaveListaModelo + ordem;
}

// Uma consulta de dados do modelo (PESQUISA nula ou 0).
struct ConsultaModelo {
    QString nome;
    QString nomeMaster; // vazio numa consulta mestre
    QString comandoSql;
};

// As consultas de dados do modelo, as mestres primeiro.
std::vector<ConsultaModelo> ConsultasDadosModelo(double idModelo);
// DESCRICAO do modelo com o seu código, para as mensagens ("3 - Contrato").
QString NomeModelo(double idModelo);

// Cópias de um documento abertas no processador de texto, na ordem em que foram feitas.
class CopiasDocumento {
public:
    explicit CopiasDocumento(office::DocumentEngine& motor) : motor_(motor) {}
    ~CopiasDocumento();
    CopiasDocumento(const CopiasDocumento&) = delete;
    CopiasDocumento& operator=(const CopiasDocumento&) = delete;

    office::DocumentEngine& motor() const { return motor_; }
    const std::vector<int>& documentos() const { return documentos_; }
    const QStringList& arquivos() const { return arquivos_; }
    int quantidade() const { return int(documentos_.size()); }

    // Abre o arquivo como a cópia seguinte. Com `numerar`, a cópia anterior é gravada antes com
    // o nome numerado (pasta + nome do arquivo + número + extensão) e o arquivo do modelo fica
    // livre para a próxima.
    void abre(const QString& arquivoModelo, bool numerar);
    // Grava cada cópia no seu arquivo e fecha todas.
    void gravaEFecha();
    // Fecha todas sem gravar.
    void descarta();
    // Apaga os arquivos das cópias (depois de impressas).
    void apagaArquivos();
    // Esquece os arquivos das cópias sem apagá-los.
    QStringList entregaArquivos();

private:
    office::DocumentEngine& motor_;
    std::vector<int> documentos_;
    QStringList arquivos_;
};

// Os arquivos das cópias mostradas no programa da área de trabalho. Ficam na pasta temporária
// enquanto a tela que as mostrou está aberta (o programa os lê depois que a tela os entrega) e
// são apagados quando ela fecha, como as cópias impressas depois de impressas.
class CopiasMostradas {
public:
    CopiasMostradas() = default;
    ~CopiasMostradas() { apaga(); }
    CopiasMostradas(const CopiasMostradas&) = delete;
    CopiasMostradas& operator=(const CopiasMostradas&) = delete;

    // Guarda os arquivos das cópias, que as esquece.
    void guarda(CopiasDocumento& copias);
    void apaga();
    const QStringList& arquivos() const { return arquivos_; }

private:
    QStringList arquivos_;
};

// Preenche as cópias: para cada linha de cada consulta mestre, uma cópia do arquivo do modelo
// com cada "<<CAMPO>>" trocado pelo texto do campo. Sem consulta mestre, uma cópia intacta.
// Um campo "<<...>>" que nenhuma consulta preenche, ou mestres sem nenhuma linha, param tudo
// com a mensagem ao usuário (e Abort), as cópias descartadas.
void SubstituiCampos(CopiasDocumento& copias, const QString& arquivoModelo, const std::vector<db::Dataset*>& masters,
                     bool numerar, const QString& nomeModelo);

// Manda as cópias à impressora, uma a uma, esperando a fila esvaziar dos trabalhos de cada
// cópia antes da seguinte. Falso, depois de avisar o usuário, quando uma cópia falha ou a fila
// não esvazia a tempo.
bool ImprimeCopias(CopiasDocumento& copias, const QString& impressora, int vias);

// Quantos dos trabalhos ainda estão na fila da impressora.
int ContaTrabalhosImpressao(const QString& impressora, const QStringList& trabalhos);

// Grava o modelo (o arquivo guardado no cadastro) no caminho; falso quando não foi possível.
bool GravaArquivoModelo(const QString& caminho, const QByteArray& modelo);
// O nome de arquivo do cadastro reduzido ao nome, sem pasta ("..\\x\\contrato.docx" dá "contrato.docx").
QString NomeBaseArquivo(const QString& nomeArquivo);
// A caixa de erro de quando não há processador de texto.
void AvisaSemSoftware();
// O aviso de quando o modelo não pôde ser gravado na pasta temporária.
void AvisaModeloInacessivel();
// "Processo Concluído!".
void AvisaProcessoConcluido();
// A pasta temporária do dono: criada nova no primeiro uso dentro da pasta temporária do sistema,
// só do usuário, apagada com tudo o que contém quando o dono a solta (nenhum documento fica na
// pasta comum com nome previsível). O caminho tem a barra no fim.
QString PastaTemporaria(std::unique_ptr<QTemporaryDir>& pasta);
// Grava as cópias e as abre no programa da área de trabalho; falso, depois de avisar, quando
// uma não abre.
bool MostraCopias(CopiasDocumento& copias);

// Tempo máximo de espera na fila por cópia, em milissegundos.
inline constexpr int kEsperaMaximaFila = 120000;

} // namespace zorva
