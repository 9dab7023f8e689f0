-- Point-of-sale parameters of a company: the manager server of its NFC-e (address, credentials
-- of the Cookie, answer delimiter, contingency reasons separated by ';'), the layout versions,
-- the environment (IDENTIFICACAO_AMBIENTE_NFCE 1 production, 2 homologation), the technical
-- contact, the SAT answer delimiter and software-house CNPJ, and the values the SAT service's
-- Cookie identifies the installation with (SAT_CNPJ, SAT_GRUPO, SAT_USUARIO, SAT_SENHA).
CREATE TABLE ZORVA_PDV.PARAMETROS (
    CODIGO_EMPRESA                NUMBER(4) NOT NULL PRIMARY KEY,
    EDOC_HOST                     VARCHAR2(100),
    EDOC_PORTA                    VARCHAR2(10),
    EDOC_GRUPO                    VARCHAR2(60),
    EDOC_USUARIO                  VARCHAR2(60),
    EDOC_SENHA                    VARCHAR2(100),
    EDOC_SERIE_SCAN               NUMBER(3),
    EDOC_MOTIVOS_CONTINGENCIA     VARCHAR2(4000),
    EDOC_DELIMITADOR              VARCHAR2(5),
    VERSAO_XML_NFCE               VARCHAR2(10),
    VERSAO_XML                    VARCHAR2(10),
    IMPRESSORAS_EDOC              VARCHAR2(4000),
    IDENTIFICACAO_AMBIENTE_NFCE   NUMBER(1),
    CNPJ_RESP_TECNICO             VARCHAR2(14),
    NOME_RESP_TECNICO             VARCHAR2(60),
    EMAIL_RESP_TECNICO            VARCHAR2(100),
    FONE_RESP_TECNICO             VARCHAR2(14),
    SAT_DELIMITADOR               VARCHAR2(5),
    CNPJ_SOFTWARE_HOUSE           VARCHAR2(14),
    SAT_CNPJ                      VARCHAR2(14),
    SAT_GRUPO                     VARCHAR2(60),
    SAT_USUARIO                   VARCHAR2(60),
    SAT_SENHA                     VARCHAR2(100)
);
