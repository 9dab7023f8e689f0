-- The documents a manifest carries. MODELO_TIPO: 1 CT-e (ID_CTE), 2 paper CT, 3 NF-e
-- (ID_NOTA_FISCAL), 4 paper NF; CHAVE_ACESSO holds the key of a document issued outside the
-- system. MUNICIPIO_DESCARREGAMENTO_ID is the ZORVA_FIN.CIDADE where it is unloaded;
-- ID_ENTIDADE_DESTINATARIO the recipient named on a row without a linked CT-e or NF-e.
CREATE TABLE ZORVA_FIS.MDFE_DOCUMENTO (
    ID_MDFE_DOCUMENTO             NUMBER(10) NOT NULL PRIMARY KEY,
    ID_MDFE                       NUMBER(10) NOT NULL,
    MODELO_TIPO                   NUMBER(1) NOT NULL,
    ID_CTE                        NUMBER(10),
    ID_NOTA_FISCAL                NUMBER(10),
    CHAVE_ACESSO                  VARCHAR2(44),
    NUMERO_DOCUMENTO              NUMBER(9),
    SERIE                         VARCHAR2(3),
    DATA_EMISSAO                  DATE,
    VALOR_TOTAL_CARGA             VARCHAR2(20),
    EMITENTE_CNPJ                 VARCHAR2(14),
    EMITENTE_PIN_SUFRAMA          VARCHAR2(9),
    MUNICIPIO_DESCARREGAMENTO_ID  NUMBER(10),
    ID_ENTIDADE_DESTINATARIO      NUMBER(10)
);
CREATE INDEX ZORVA_FIS.IX_MDFE_DOCUMENTO ON ZORVA_FIS.MDFE_DOCUMENTO (ID_MDFE);
