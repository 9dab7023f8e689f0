CREATE TABLE ZORVA_MAT.integracao_recurso (
    id_integracao_recurso  NUMBER(10) NOT NULL PRIMARY KEY,
    id_integracao_api      NUMBER(10) NOT NULL,
    nome_recurso           VARCHAR2(100)
);
