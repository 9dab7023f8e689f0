-- Cost objects (cost centres).
-- Cost objects.
CREATE TABLE ZORVA_GER.OBJETO_CUSTO (
    CODIGO_OBJETO_CUSTO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO            VARCHAR2(100),
    ATIVO                NUMBER(1)
);
