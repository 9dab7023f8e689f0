#pragma once
// O que o diálogo dos documentos que acompanham o CT-e (TF_eDocImpressaoDocumentos) pede da tela
// do gerenciador, que fica acima dele: a carta frete e o abastecimento da viagem dos CT-es. A tela
// (TF_eDoc, F_eDoc) a implementa e ImpressoesGerenciadorAberto() a devolve enquanto está aberta.

namespace zorva {

class ImpressoesGerenciador {
public:
    virtual ~ImpressoesGerenciador() = default;
    virtual void imprimeCartaFrete(bool p_imprimir) = 0;
    virtual void previewAbastecimentoViagem(bool p_imprimir) = 0;
};

// A tela do gerenciador aberta agora, ou nulo.
ImpressoesGerenciador* ImpressoesGerenciadorAberto();

} // namespace zorva
