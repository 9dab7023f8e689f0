-- The parameters a user fills in before a document model runs. TIPO 'Caracter', 'Numérico',
-- 'Data' or 'Lista de Valores'; ORDEM is the display order and the key-list key of a list.
CREATE TABLE ZORVA.MODELO_DOCUMENTO_PARAMETRO (
    ID_MODELO_DOCUMENTO_PARAMETRO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_MODELO_DOCUMENTO            NUMBER(10) NOT NULL,
    NOME                           VARCHAR2(30),
    LABEL                          VARCHAR2(60),
    TIPO                           VARCHAR2(30),
    VALOR_DEFAULT                  VARCHAR2(200),
    TAMANHO                        NUMBER(5),
    ORDEM                          NUMBER(5),
    PESQUISA_DESCRICAO             NUMBER(1),
    ID_MODELO_DOCUMENTO_QUERY      NUMBER(10),
    PARAMETRO_INTERNO              NUMBER(1)
);
CREATE INDEX ZORVA.IX_MODELO_DOCUMENTO_PARAMETRO ON ZORVA.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO);
