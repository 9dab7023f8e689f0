-- Previous documents of a trip order: the CT-es issued elsewhere for that order's cargo. ORIGEM
-- "A" marks the rows the CT-e XML import wrote; ARQUIVO_CTE holds that file's text.
CREATE TABLE ZORVA_FIS.VIAGEM_PEDIDO_DOCANTERIOR (
    ID_VIAGEM_PEDIDO_DOCANTERIOR  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_CTE_VIAGEM_PEDIDO          NUMBER(10),
    CHAVE_ACESSO                  VARCHAR2(44),
    ORIGEM                        VARCHAR2(1),
    ARQUIVO_CTE                   CLOB
);
CREATE INDEX ZORVA_FIS.IX_VIAGEM_PEDIDO_DOCANT_PED ON ZORVA_FIS.VIAGEM_PEDIDO_DOCANTERIOR (ID_CTE_VIAGEM_PEDIDO);
