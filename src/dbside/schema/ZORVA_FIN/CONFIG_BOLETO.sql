-- A field of a bar-code layout type: TAMANHO characters from POSICAO of a bar code (TIPO 0) or a
-- typeable line (TIPO 1) go into the modality column NOME_CAMPO, in ORDEM order.
CREATE TABLE ZORVA_FIN.CONFIG_BOLETO (
    ID_CONFIG_BOLETO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_TIPO_CODBAR    NUMBER(10),
    TIPO              NUMBER(1),
    ORDEM             NUMBER(4),
    NOME_CAMPO        VARCHAR2(30),
    POSICAO           NUMBER(4),
    TAMANHO           NUMBER(4),
    DESCRICAO         VARCHAR2(100),
    -- The register's own key (equal to ID_CONFIG_BOLETO) and the bank a copy was made for.
    SEQUENCIAL_CONFIG_BOLETO  NUMBER(10),
    CODIGO_BANCO      NUMBER(5)
);
