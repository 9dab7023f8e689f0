#pragma once
// The homologation check of a boleto's settings. For each account and collection species the
// database holds one homologation row; while the pair is being homologated every boleto stores
// its key (58 setting values) there, once homologated the key of each new boleto is compared
// with the stored one and each differing value becomes a divergence row, which makes the
// generator refuse the boleto.
//
// Each value of the key is kept apart whatever it holds ("|" and "%" inside a value are written
// "%7C" and "%25"), and divergence rows carry the id of the check that wrote them: a check counts,
// shows and removes only its own rows.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zorva {

namespace db {
class Dataset;
}
class TF_eDocImpressaoBoleto;

struct THomologacaoBoleto {
    double Id_homologacao_boleto = 0;
    QVariant Homologado;
    QString Chave_boleto;
    QString Data_chave_boleto;
    QString Usuario_chave_boleto;
    QString Versao_chave_boleto;
    QString Descricao_conta;
    double Sequencial_titulo_receber = 0;
    double Id_especie_cobranca = 0;
    double sequencial_conta_corrente = 0;
};

// The labels of the 58 values, in key order.
const QStringList& RotulosChaveHomologacao();

// The check of the generator's current title. A key stored for a pair under homologation is
// part of the title's unit of work: the warning that the account is under homologation follows
// once the title's boleto is stored (AvisaContaEmHomologacao).
void ValidaHomologacaoBoleto(TF_eDocImpressaoBoleto& gerador);
void AvisaContaEmHomologacao();
// True when the latest check of this process wrote divergence rows.
bool ExisteDivergenciaHomologacao();
// The id of the latest check (its divergence rows carry it); 0 before the first.
qint64 VerificacaoHomologacaoAtual();
QString MontaChaveHomologacao(const db::Dataset& titulo, const db::Dataset& financeiro, const db::Dataset& vendas,
                              const QString& observacao, const QString& postoAgencia, const QString& dadosAgencia);
THomologacaoBoleto CarregaHomologacaoBoleto(double especie, double conta);
void GravaChaveHomologacao(const QString& chaveCodificada);
void ComparaChaveHomologacao(const QString& chave);
void ComparaCamposChave(const QStringList& armazenados, const QStringList& atuais);
void GravaDivergenciaHomologacao(const QString& campo, const QString& antigo, const QString& novo);
// Removes the rows of the latest check.
void ExcluiDivergenciasHomologacao();
void LimpaHomologacaoBoleto();

} // namespace zorva
