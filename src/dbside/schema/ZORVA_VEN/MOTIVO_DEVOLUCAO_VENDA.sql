-- Reasons for which clients return goods: whether the reason is a weight break, whether it must
-- be confirmed at the physical reception of the goods, the sector answering for it and whether it
-- is still offered (ATIVO 1). The further settings are kept by the ERP's own screens.
CREATE TABLE ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA (
    CODIGO_MOTIVO_DEVOLUCAO_VENDA  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                      VARCHAR2(100),
    QUEBRA_PESO                    NUMBER(1),
    CONFIRMAR_MOTIVO               NUMBER(1),
    ID_SETOR_OCORRENCIA_DEVOLUCAO  NUMBER(10),
    ATIVO                          NUMBER(1),
    GERA_ENTRADA_ESTOQUE           NUMBER(1),
    EFETUA_ABATIMENTO_TITULO       NUMBER(1),
    CODIGO_BAIXA_DEVOLUCAO         NUMBER(10),
    DEDUZIR_COTA_VENDA             NUMBER(1),
    GERA_DEBITO_COMISSAO_AGENTE    NUMBER(1),
    INSTRUCAO_COBRANCA_COM_ENVIO   NUMBER(10),
    INSTRUCAO_COBRANCA_SEM_ENVIO   NUMBER(10)
);
