CREATE TABLE ZORVA_MAT.integracao_api (
    id_integracao_api  NUMBER(10) NOT NULL PRIMARY KEY,
    nome               VARCHAR2(100),
    url                VARCHAR2(500)
);
