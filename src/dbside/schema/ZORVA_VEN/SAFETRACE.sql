-- The traceability sending of a loading list: the last XML generated, who generated and sent it
-- when, and its state ("E" sent, "P" pending).
CREATE TABLE ZORVA_VEN.SAFETRACE (
    ID_SAFETRACE         NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_ROMANEIO  NUMBER(10),
    XML_REMESSA          CLOB,
    DATA_GERACAO         DATE,
    USUARIO_GERACAO      VARCHAR2(30),
    SITUACAO             VARCHAR2(1),
    ENVIADO_MANUAL       NUMBER(1),
    DATA_ENVIO           DATE,
    USUARIO_ENVIO        VARCHAR2(30)
);
CREATE UNIQUE INDEX ZORVA_VEN.UX_SAFETRACE_ROMANEIO ON ZORVA_VEN.SAFETRACE (SEQUENCIAL_ROMANEIO);
