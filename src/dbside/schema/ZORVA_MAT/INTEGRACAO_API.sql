-- Outside APIs the module calls: base address, Basic credentials and, for the APIs that use one,
-- the bearer token and until when it is valid.
CREATE TABLE ZORVA_MAT.integracao_api (
    id_integracao_api  NUMBER(10) NOT NULL PRIMARY KEY,
    nome               VARCHAR2(100),
    url                VARCHAR2(500),
    usuario            VARCHAR2(200),
    senha              VARCHAR2(200),
    token              VARCHAR2(4000),
    validade_token     DATE
);
